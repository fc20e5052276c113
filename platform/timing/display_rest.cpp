// Stopping a form's timers and painting while the display is off.
#include "platform/timing/display_rest.h"

#include "platform/forms/form.h"
#include "platform/timing/timer.h"

namespace platform {

DisplayRest::DisplayRest(Form& form, std::initializer_list<Timer*> timers, std::function<void(bool resting)> onRest)
    : form_(form), timers_(timers), onRest_(std::move(onRest)) {
  form_.WatchDisplayPower([this](bool on) { DisplayChanged(on); });
}

void DisplayRest::DisplayChanged(bool on) {
  // resting_ is the display state inverted, so unequal values mean no change: on true with
  // resting_ false returns.
  if (on != resting_) return;  // already in that state
  resting_ = !on;
  if (resting_) {
    stopped_.clear();
    for (Timer* timer : timers_) {
      // Null entries are skipped, and a timer already stopped is not noted, so it stays stopped
      // after the rest.
      if (timer && timer->Enabled()) {
        timer->SetEnabled(false);
        stopped_.push_back(timer);
      }
    }
    form_.HoldPainting(true);
  } else {
    form_.HoldPainting(false);
    // Each timer starts a full interval from now; what was left of the interrupted one is not
    // kept.
    for (Timer* timer : stopped_) timer->SetEnabled(true);
    stopped_.clear();
  }
  if (onRest_) onRest_(resting_);
}

}  // namespace platform
