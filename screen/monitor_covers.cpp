// Cover windows of the monitors beside the primary.
#include "screen/monitor_covers.h"

namespace {

constexpr unsigned kScScreenSave = 0xF140;

platform::FormStyle CoverStyle() {
  platform::FormStyle style;
  style.caption = u"ぽむらんセーバー";
  style.className = u"TPomuranScrCover";
  style.borderless = true;
  style.topMost = true;
  style.toolWindow = true;
  return style;
}

}  // namespace

// Makes one cover per monitor that is neither primary nor empty, without showing it yet. With no
// such monitor the list stays empty and the other methods do nothing. The handlers capture this
// object, so it must stay at its address while the forms can call them.
MonitorCovers::MonitorCovers(const std::vector<platform::MonitorInfo>& monitors, Input input)
    : input_(std::move(input)) {
  for (const platform::MonitorInfo& monitor : monitors) {
    if (monitor.primary || monitor.bounds.empty()) continue;
    auto cover = std::make_unique<CoverWindow>();
    cover->form = std::make_unique<platform::Form>(CoverStyle());
    platform::Form& form = *cover->form;
    const platform::Rect bounds = monitor.bounds;
    // Background and key share one colour, so a cover without a visible picture is see-through.
    form.SetBackgroundColor(platform::clBlue);
    form.SetColorKey(true, platform::clBlue);
    form.SetBounds(bounds);
    cover->picture = form.AddPicture();
    cover->picture->SetStretch(true);
    cover->picture->SetBounds(platform::Rect{0, 0, bounds.width, bounds.height});
    cover->picture->SetVisible(false);

    // Adds the monitor's origin to the cover's own coordinates: x 10 on a monitor whose left is
    // 1920 is passed on as 1930.
    auto moved = [this, bounds](int x, int y) {
      if (input_.mouseMove) input_.mouseMove(bounds.left + x, bounds.top + y);
    };
    auto end = [this] {
      if (input_.endScreen) input_.endScreen();
    };
    form.SetMousePreview(true);
    form.OnMouseMove = moved;
    form.OnMouseDown = [end](platform::MouseButton, int, int) { end(); };
    form.OnKeyDown = [end](unsigned, unsigned) { end(); };
    // Closed from outside (the task switcher, a close request): the whole screen ends.
    form.OnClose = end;
    form.OnSysCommand = [](unsigned command) { return command == kScScreenSave; };
    covers_.push_back(std::move(cover));
  }
}

MonitorCovers::~MonitorCovers() {
  // The covers go quietly with the screen; closing one must not end the screen again.
  for (auto& cover : covers_) cover->form->OnClose = nullptr;
}

// The key goes off first, or pure blue pixels of the picture would be see-through. The covers
// share one bitmap.
void MonitorCovers::ShowPicture(const std::shared_ptr<const platform::Bitmap>& picture) {
  for (auto& cover : covers_) {
    cover->form->SetColorKey(false, platform::clBlue);
    cover->picture->SetPicture(picture);
    cover->picture->SetVisible(true);
  }
}

// Hiding the picture uncovers the blue background, which the key then makes see-through.
void MonitorCovers::ShowSeeThrough() {
  for (auto& cover : covers_) {
    cover->picture->SetVisible(false);
    cover->form->SetColorKey(true, platform::clBlue);
  }
}

void MonitorCovers::Show() {
  for (auto& cover : covers_) {
    cover->form->Show();
    cover->form->SetImeEnabled(false);
  }
}

void MonitorCovers::Close() {
  for (auto& cover : covers_) {
    // Cleared before closing, so that a close made from here does not call endScreen.
    cover->form->OnClose = nullptr;
    cover->form->Close();
  }
}
