// Mode dispatch of the screen saver program.
#include "app/entry.h"

#include "app/screen_entry.h"
#include "dialogs/settings_mode.h"
#include "platform/forms/application.h"

// The title is set before the switch so that the settings modes have it too; RunScreen and
// RunPreview set it again themselves. Mode::None leaves the switch, and the request's own exitCode
// is returned.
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
