// Timer state; the backend is told of every change and does the waiting.
#include "platform/timer.h"

#include "platform/form.h"

namespace platform {

Timer::~Timer() { owner_.Host().TimerDestroyed(*this); }

void Timer::SetInterval(int ms) {
  if (ms < 1) ms = 1;
  if (ms == interval_) return;
  interval_ = ms;
  if (enabled_) owner_.Host().TimerChanged(*this);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  owner_.Host().TimerChanged(*this);
}

void Timer::Fire() {
  if (enabled_ && OnTimer) OnTimer();
}

}  // namespace platform
