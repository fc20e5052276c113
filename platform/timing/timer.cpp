// Timer state; the scheduler is told of every change and does the timing.
#include "platform/timing/timer.h"

#include "platform/forms/form.h"
#include "platform/timing/scheduler.h"

namespace platform {

Timer::~Timer() { TimerSchedule().Stop(*this); }

void Timer::SetInterval(int ms) {
  if (ms < 1) ms = 1;
  if (ms == interval_) return;
  interval_ = ms;
  if (enabled_) TimerSchedule().Start(*this);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled)
    TimerSchedule().Start(*this);
  else
    TimerSchedule().Stop(*this);
}

void Timer::Fire() {
  if (enabled_ && OnTimer) OnTimer();
}

}  // namespace platform
