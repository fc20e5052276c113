// The headless event port: the virtual clock. No event ever arrives on its own; a wait
// moves the clock to its deadline and the core's loop then runs the timers due there.
#include "platform/headless/headless_clock.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/timing/scheduler.h"

namespace platform {
namespace headless {
namespace {

class VirtualClock : public EventPort {
 public:
  uint64_t NowMs() override { return now; }
  bool WaitForEvents(uint64_t deadlineMs) override {
    if (pendingHook) pendingHook(pendingContext);
    if (quitPosted) {
      quitPosted = false;
      return false;
    }
    // Without a deadline nothing would ever come: the loop ends, as with a quit.
    if (deadlineMs == kNoDeadline) return false;
    now = std::max(now, deadlineMs);
    return true;
  }
  // The clock moves only when told to, so there is nothing to wake.
  void WakeAt(uint64_t) override {}
  void PostQuit(int) override { quitPosted = true; }

  uint64_t now = 0;
  bool quitPosted = false;
  void (*pendingHook)(void*) = nullptr;
  void* pendingContext = nullptr;
};

VirtualClock& Clock() {
  static VirtualClock clock;
  return clock;
}

}  // namespace

uint64_t Now() { return Clock().now; }

bool RunNextTimer() {
  Scheduler& timers = TimerSchedule();
  const uint64_t due = timers.NextDue();
  if (due == EventPort::kNoDeadline) return false;
  Clock().now = std::max(Clock().now, due);
  timers.FireNext(Clock().now);
  return true;
}

void AdvanceClock(uint64_t ms) {
  const uint64_t target = Clock().now + ms;
  while (TimerSchedule().NextDue() <= target) RunNextTimer();
  // A handler may have stalled the clock beyond the target; time never runs backwards.
  Clock().now = std::max(Clock().now, target);
}

void Stall(uint64_t ms) { Clock().now += ms; }

void ResetClock() {
  TimerSchedule().Clear();
  Clock().now = 0;
  Clock().quitPosted = false;
}

void SetPendingMessageHook(void (*hook)(void*), void* context) {
  Clock().pendingHook = hook;
  Clock().pendingContext = context;
}

}  // namespace headless

EventPort& Events() { return headless::Clock(); }

}  // namespace platform
