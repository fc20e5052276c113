// The one schedule of every form's timers, on the event port's clock. A backend only waits
// (EventPort::WaitForEvents) and, when its wake-up comes, calls RunDueTimers; the message
// loop (platform/forms/application.h) runs the due timers between waits.
//
// A timer is due one interval after it was started. Ties fire in the order the timers were
// (re)scheduled. A fired timer's next tick is one interval after the tick it just had, so a
// clock stepped through each due time keeps the cadence exactly; when the clock has jumped
// past that next tick as well (the process was stopped, the machine slept), the timer fires
// once and its next tick is one interval after now, not a burst of catch-up ticks.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/backend.h"

namespace platform {

class Form;
class Timer;

class Scheduler {
 public:
  explicit Scheduler(EventPort& port) : port_(port) {}
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // (Re)starts `timer`: due one interval from now, after the timers already due then.
  void Start(Timer& timer);
  // Takes `timer` off the schedule (stopped or destroyed); nothing happens when it is off.
  void Stop(Timer& timer);
  // Forgets every timer and any hold (test set-up).
  void Clear();

  // When the earliest timer is due; EventPort::kNoDeadline when none runs.
  uint64_t NextDue() const;
  // When a pass will fire something next: NextDue, or kNoDeadline while held. What the
  // port is told (EventPort::WakeAt) and what the loop waits for.
  uint64_t WakeTime() const { return held_ ? EventPort::kNoDeadline : NextDue(); }
  // Fires the earliest timer due at or before `now` through its form (Form::DispatchTimer)
  // and schedules its next tick first, so its handler may stop or restart it, and may let
  // other ticks run nested inside it. False when none is due.
  bool FireNext(uint64_t now);
  // A pass: fires each timer due now once, in order. A timer a handler stops before its
  // turn does not fire. Nothing fires while held. Answers how many fired.
  int RunDue();
  // While held (from QuitMessageLoop until the loop has ended) no pass fires anything, as
  // a quit message comes before timer messages.
  void Hold(bool held);

 private:
  struct Entry {
    Timer* timer;
    uint64_t due;
    uint64_t order;  // ties fire in the order the timers were scheduled
  };
  std::vector<Entry>::iterator Find(Timer& timer);
  void Changed();

  EventPort& port_;
  std::vector<Entry> entries_;
  uint64_t lastOrder_ = 0;
  bool held_ = false;
};

// The program's schedule, on Events()' clock.
Scheduler& TimerSchedule();
// Runs a pass of the program's schedule (Scheduler::RunDue): what a backend calls when the
// wake-up it armed for EventPort::WakeAt comes.
int RunDueTimers();

}  // namespace platform
