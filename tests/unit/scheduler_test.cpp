// The scheduler of the forms' timers on the virtual clock: cadence and ties, starting,
// stopping and restarting, stalls, handlers that stop other timers or let ticks run nested
// inside them, timers that go with their form, and the message loop over them.
#include "platform/timing/scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/headless/headless_clock.h"

namespace {

using platform::headless::AdvanceClock;
using platform::headless::Stall;

// Timers A and B on one form, C on another, each 100 ms, none running. Every tick is
// logged as "name@time".
struct Rig {
  Rig() {
    // The clock is reset before any timer is added, so the times in the expected logs count from
    // 0.
    platform::headless::ResetClock();
    a = Add(*main, "A");
    b = Add(*main, "B");
    c = Add(*other, "C");
  }
  ~Rig() {
    // The forms and their timers go before the clock is reset. A case may already have destroyed a
    // form; resetting the empty pointer again does nothing.
    main.reset();
    other.reset();
    platform::headless::ResetClock();
  }
  platform::Timer* Add(platform::Form& form, const std::string& name) {
    platform::Timer* timer = form.AddTimer();
    timer->SetInterval(100);
    // The name is captured by value because the reference may be gone by the time the timer fires.
    timer->OnTimer = [this, name] { Log(name); };
    return timer;
  }
  void Log(const std::string& text) {
    if (!log.empty()) log += ' ';
    log += text + "@" + std::to_string(platform::headless::Now());
  }

  std::unique_ptr<platform::Form> main = std::make_unique<platform::Form>(platform::FormStyle{});
  std::unique_ptr<platform::Form> other = std::make_unique<platform::Form>(platform::FormStyle{});
  platform::Timer *a = nullptr, *b = nullptr, *c = nullptr;
  std::string log;
};

// The expected ticks are the whole log, so one tick too many fails a case just as a missing one
// does.
struct Case {
  const char* what;
  std::function<void(Rig&)> run;
  const char* ticks;
};

const Case kCases[] = {
    {"each timer keeps its interval; ties go to the timer scheduled first",
     [](Rig& r) {
       // At 500 both timers are due. B was last scheduled at 250 and A at 400, so B fires first
       // although A was started first.
       r.b->SetInterval(250);
       r.a->SetEnabled(true);
       r.b->SetEnabled(true);
       AdvanceClock(500);
     },
     "A@100 A@200 B@250 A@300 A@400 B@500 A@500"},
    {"ties fire in the order the timers were started",
     [](Rig& r) {
       r.b->SetEnabled(true);
       r.a->SetEnabled(true);
       AdvanceClock(200);
     },
     "B@100 A@100 B@200 A@200"},
    {"a stopped timer stays quiet; enabling starts its interval anew, enabling it again changes nothing",
     [](Rig& r) {
       r.a->SetEnabled(true);
       AdvanceClock(150);
       r.a->SetEnabled(false);
       AdvanceClock(200);
       r.a->SetEnabled(true);  // at 350
       AdvanceClock(130);
       r.a->SetEnabled(false);  // restarted at 480
       r.a->SetEnabled(true);
       AdvanceClock(50);
       // Had this restarted the interval at 530, the tick would move from 580 to 630 and drop out
       // of the log.
       r.a->SetEnabled(true);  // running: still due at 580
       AdvanceClock(50);
     },
     "A@100 A@450 A@580"},
    {"a new interval restarts a running timer, the same one changes nothing, below 1 ms is 1 ms",
     [](Rig& r) {
       r.a->SetEnabled(true);
       AdvanceClock(150);
       r.a->SetInterval(100);
       r.a->SetInterval(300);  // at 150: due at 450
       AdvanceClock(400);
       // The tick at 450 left the next one due at 750; the new interval counts from 550 instead.
       r.a->SetInterval(0);  // at 550
       AdvanceClock(2);
     },
     "A@100 A@450 A@551 A@552"},
    {"a late pass keeps the cadence; after a 10 s stall a timer fires once and counts from then",
     [](Rig& r) {
       r.a->SetEnabled(true);
       r.c->SetInterval(1000);
       r.c->SetEnabled(true);
       // Stall moves the clock without running timers, so the tick due at 100 comes at 130. The
       // next stays due at 200, not 230.
       Stall(130);
       platform::ProcessPendingMessages();
       AdvanceClock(70);
       Stall(10000);  // at 10200: A missed 100 ticks, C ten
       platform::ProcessPendingMessages();
       AdvanceClock(200);
     },
     "A@130 A@200 A@10200 C@10200 A@10300 A@10400"},
    {"a handler that stops another due timer keeps it from firing in the same pass",
     [](Rig& r) {
       // A was started first, so it runs first at 100, and the pass must then skip B although B
       // was already due.
       r.a->OnTimer = [&r] {
         r.Log("A");
         r.b->SetEnabled(false);
       };
       r.a->SetEnabled(true);
       r.b->SetEnabled(true);
       Stall(100);
       platform::ProcessPendingMessages();
       AdvanceClock(100);
     },
     "A@100 A@200"},
    {"a destroyed form's timers leave the schedule",
     [](Rig& r) {
       r.c->SetEnabled(true);
       r.a->SetEnabled(true);
       AdvanceClock(100);
       // The pointer r.c dangles from here on. Were C still scheduled, RunNextTimer would find it
       // after A is stopped.
       r.other.reset();
       AdvanceClock(200);
       r.a->SetEnabled(false);
       EXPECT_FALSE(platform::headless::RunNextTimer());
     },
     "C@100 A@100 A@200 A@300"},
    {"ticks, of the same timer too, run nested in a handler that lets messages be handled",
     [](Rig& r) {
       r.a->OnTimer = [&r] {
         r.Log("A(");
         // Only the outer call stalls, to 350. Its message pass then runs B, due since 100, and A
         // again, due since 200; the inner A finds nothing more due, so the two closing brackets
         // come together at the end.
         if (platform::headless::Now() == 100) Stall(250);  // a call that blocks
         platform::ProcessPendingMessages();
         r.log += " )";
       };
       r.a->SetEnabled(true);
       r.b->SetEnabled(true);
       AdvanceClock(100);
     },
     "A(@100 B@350 A(@350 ) )"},
    {"the message loop runs the timers until a handler quits; a timer due with it stays quiet",
     [](Rig& r) {
       // B was scheduled for 300 at time 0 and A only at 200, so B goes first and its quit keeps A
       // from firing at 300.
       r.b->SetInterval(300);
       r.b->OnTimer = [&r] {
         r.Log("B");
         platform::QuitMessageLoop(5);
       };
       r.b->SetEnabled(true);
       r.a->SetEnabled(true);
       EXPECT_EQ(platform::RunMessageLoop(), 5);
       EXPECT_EQ(platform::headless::Now(), 300u);
     },
     "A@100 A@200 B@300"},
};

TEST(Scheduler, RunsTheFormsTimersOnTheClock) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    c.run(rig);
    EXPECT_EQ(rig.log, c.ticks);
  }
}

}  // namespace
