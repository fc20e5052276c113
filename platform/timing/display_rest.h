// Rest while the display is off. A screen saver keeps running after the system has turned
// the display off (it asks nothing of the system that would keep the display or the
// machine awake), so it should cost nothing then: when the console display turns off, the
// named timers of the form stop and its painting is held; when the display comes back,
// the timers that were running start again and the form is painted once, so the play goes
// on where it stopped.
//
//   rest_ = std::make_unique<platform::DisplayRest>(form, {Timer1, SeikaiTimer},
//                                                   [this](bool resting) { ... });
#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

namespace platform {

class Form;
class Timer;

class DisplayRest {
 public:
  // Asks the system for the form's display notifications. `onRest` (optional) is told
  // when the rest begins (true) and ends (false), after the timers have been handled.
  DisplayRest(Form& form, std::initializer_list<Timer*> timers, std::function<void(bool resting)> onRest = {});
  DisplayRest(const DisplayRest&) = delete;
  DisplayRest& operator=(const DisplayRest&) = delete;

  bool Resting() const { return resting_; }
  // The display turned off (false) or on (true). Repeated states change nothing.
  void DisplayChanged(bool on);

 private:
  Form& form_;
  std::vector<Timer*> timers_;
  std::vector<Timer*> stopped_;  // the timers that were running when the rest began
  std::function<void(bool resting)> onRest_;
  bool resting_ = false;
};

}  // namespace platform
