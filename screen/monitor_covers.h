// The windows that cover the monitors other than the primary while the screen runs. The
// game is played on the primary monitor only; each other monitor shows the current
// background picture stretched to it, or nothing at all (see-through) when no background
// is shown. Input on a cover ends the screen exactly as input on the primary does: mouse
// positions are reported in virtual-screen coordinates, which are the primary window's
// own, so one first position holds across every monitor.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/pictures/bitmap.h"
#include "platform/forms/form.h"
#include "platform/system/monitors.h"

class MonitorCovers {
 public:
  struct Input {
    std::function<void(int x, int y)> mouseMove;  // virtual-screen coordinates
    std::function<void()> endScreen;              // a key, a click or a cover closed from outside
  };

  // One cover per monitor that is not the primary.
  MonitorCovers(const std::vector<platform::MonitorInfo>& monitors, Input input);
  ~MonitorCovers();

  void ShowPicture(const std::shared_ptr<const platform::Bitmap>& picture);
  void ShowSeeThrough();
  void Show();
  void Close();

  size_t Count() const { return covers_.size(); }
  platform::Form& Cover(size_t index) { return *covers_[index]->form; }

 private:
  struct CoverWindow {
    std::unique_ptr<platform::Form> form;
    platform::PictureControl* picture = nullptr;
  };
  std::vector<std::unique_ptr<CoverWindow>> covers_;
  Input input_;
};
