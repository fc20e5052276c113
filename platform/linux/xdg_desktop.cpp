// The Linux desktop: the shipped data beside the program in the build tree, else where the
// package puts them (/usr/share/pomuran-saver/, its PomuranScrData/ folder); the user's
// files in $XDG_CONFIG_HOME/pomuran-saver/ (~/.config/pomuran-saver/ by default), in the
// encodings Windows writes them in, so files copied from Windows work; the monitors of
// the screen the program draws on; files and addresses handed to xdg-open.
//
// The monitors the core lays the screen out on: in a window of another program (a hack's
// -window-id or -root) that window is the one monitor; a window of the program's own
// covers the primary monitor and the others get covers, as on Windows. Positions are
// relative to the primary's top-left, which is the primary window's origin.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/system/files.h"
#include "platform/linux/x_display.h"
#include "platform/linux/x_monitors.h"
#include "platform/linux/x_windows.h"
#include "platform/linux/xdg_paths.h"
#include "platform/text/text.h"

extern char** environ;

namespace platform {
namespace {

// Starts `program` with `argument` without waiting for it; false when it cannot be started.
// Children that ended are collected at the next start.
bool StartDetached(const char* program, const std::string& argument) {
  static std::vector<pid_t> started;
  for (auto it = started.begin(); it != started.end();) {
    int status = 0;
    it = waitpid(*it, &status, WNOHANG) != 0 ? started.erase(it) : it + 1;
  }
  const std::string name = program;
  char* argv[] = {const_cast<char*>(name.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  started.push_back(pid);
  return true;
}

class XdgDesktop : public Desktop {
 public:
  std::u16string ProgramFolder() override {
    return FromUtf8(xdg::ProgramFolder(xdg::ExecutableFile(), [](const std::string& folder) {
      return DirectoryExists(FromUtf8(folder));
    }));
  }

  std::u16string UserDataFolder() override {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    return FromUtf8(xdg::UserDataFolder(config ? config : "", home ? home : ""));
  }

  std::vector<MonitorInfo> Monitors() override {
    const x11::Connection& x = x11::X();
    int width = 0, height = 0;
    if (x11::TargetWindowSize(width, height)) return {MonitorInfo{Rect{0, 0, width, height}, x.dpi, true}};
    std::vector<MonitorInfo> monitors = x11::ScreenMonitors();
    const Rect primary = monitors.front().bounds;
    for (MonitorInfo& monitor : monitors) {
      monitor.bounds.left -= primary.left;
      monitor.bounds.top -= primary.top;
    }
    return monitors;
  }

  // The display counter of Windows: the cursor shows while it is 0 or more.
  void ShowCursor(bool show) override {
    const bool before = counter_ >= 0;
    counter_ += show ? 1 : -1;
    if ((counter_ >= 0) != before) x11::ShowMainCursor(counter_ >= 0);
  }

  bool OpenInEditor(const std::u16string& path) override {
    const std::string file = ToUtf8(path);
    if (StartDetached("xdg-open", file)) return true;
    const char* visual = std::getenv("VISUAL");
    return visual && *visual && StartDetached(visual, file);
  }

  bool OpenUrl(const std::u16string& url) override { return StartDetached("xdg-open", ToUtf8(url)); }

 private:
  int counter_ = 0;
};

}  // namespace

Desktop& DesktopServices() {
  static XdgDesktop desktop;
  return desktop;
}

}  // namespace platform
