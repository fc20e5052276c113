// Mode dispatch of the screen saver program.
#include "app/entry.h"

#include "app/preview_form.h"
#include "dialogs/settings_mode.h"
#include "platform/forms/application.h"
#include "screen/screen_form.h"

namespace {

int RunScreen() {
  // The screen takes no text: every key ends it.
  platform::TurnOffInputMethod();
  TPomuranScrForm screen;
  screen.Show();
  return platform::RunMessageLoop();
}

int RunPreview(uintptr_t parent, platform::Size hostSize) {
  platform::HideApplicationWindow();
  TPrvForm preview(parent);
  // Without a window there is nothing to draw into and nothing would ever end the process.
  if (!preview.NativeHandle()) return LaunchRequest::kPreviewHostGone;
  preview.SetBounds(platform::Rect{0, 0, hostSize.width, hostSize.height});
  preview.Show();
  return platform::RunMessageLoop();
}

}  // namespace

int RunLaunchRequest(const LaunchRequest& request) {
  platform::SetApplicationTitle(u"ぽむらんセーバー");
  switch (request.mode) {
    case LaunchRequest::Mode::Screen:
      return RunScreen();
    case LaunchRequest::Mode::Preview:
      return RunPreview(request.previewParent, request.previewSize);
    case LaunchRequest::Mode::Settings:
      return RunSettingsMode(false);
    case LaunchRequest::Mode::SettingsFromControlPanel:
      return RunSettingsMode(true);
    case LaunchRequest::Mode::None:
      break;
  }
  return request.exitCode;
}
