// The headless desktop: the folders and monitors a test configures, laid out as on
// Windows, the cursor's display counter, and opening files and addresses recorded
// ("OpenInEditor <path>", "OpenUrl <address>") instead of done.
#include <algorithm>

#include "platform/backend.h"
#include "platform/system/files.h"
#include "platform/headless/dialog_fakes.h"
#include "platform/headless/headless_config.h"
#include "platform/headless/recorder.h"
#include "platform/system/monitors.h"
#include "platform/system/paths.h"

namespace platform {
namespace {

// Recorded; fails for the targets a test names.
bool OpenRecorded(const std::u16string& action, const std::u16string& target) {
  headless::Recorded().calls.push_back(action + u" " + target);
  const auto& failing = headless::Fakes().failingShellTargets;
  return std::find(failing.begin(), failing.end(), target) == failing.end();
}

class HeadlessDesktop final : public Desktop {
 public:
  std::u16string ProgramFolder() override { return FolderOfPath(ExecutablePath()); }
  // Where the Windows backend keeps it, below the configured documents folder.
  std::u16string UserDataFolder() override {
    const std::u16string documents = DocumentsFolder();
    return documents.empty() ? std::u16string() : documents + u"\\ルルカ工房\\PomuRanScrData";
  }

  // The configured primary screen and any others a test puts beside it.
  std::vector<MonitorInfo> Monitors() override {
    const headless::HeadlessConfig& config = headless::Config();
    std::vector<MonitorInfo> monitors;
    monitors.push_back(MonitorInfo{Rect{0, 0, config.screenWidth, config.screenHeight}, config.screenDpi, true});
    for (MonitorInfo other : config.otherMonitors) {
      other.primary = false;
      monitors.push_back(other);
    }
    return monitors;
  }

  void ShowCursor(bool show) override {
    headless::Recorded().cursorCounter += show ? 1 : -1;
    headless::Recorded().calls.push_back(show ? u"ShowCursor 1" : u"ShowCursor 0");
  }

  bool OpenInEditor(const std::u16string& path) override { return OpenRecorded(u"OpenInEditor", path); }
  bool OpenUrl(const std::u16string& url) override { return OpenRecorded(u"OpenUrl", url); }
};

}  // namespace

Desktop& DesktopServices() {
  static HeadlessDesktop desktop;
  return desktop;
}

}  // namespace platform
