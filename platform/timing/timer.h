// A timer of a form: fires OnTimer every Interval milliseconds while enabled. The core's
// scheduler (platform/timing/scheduler.h) keeps every timer on the backend's clock (the system's,
// or the headless virtual clock), so a handler just does one tick and returns.
#pragma once
#include <functional>

namespace platform {

class Form;

class Timer {
 public:
  explicit Timer(Form& owner) : owner_(owner) {}
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return interval_; }
  // A new interval restarts a running timer. Intervals below 1 ms are raised to 1.
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  // Enabling a stopped timer starts its interval from now; enabling a running one
  // changes nothing.
  void SetEnabled(bool enabled);

  Form& Owner() const { return owner_; }

  std::function<void()> OnTimer;

  void Fire();  // called through the form when the timer is due

 private:
  Form& owner_;
  int interval_ = 1000;
  bool enabled_ = false;
};

}  // namespace platform
