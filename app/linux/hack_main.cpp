// The Linux program's entry: the screen saver as an X11 hack. It plays in the window its
// command line names (app/hack_launch_syntax.h) until SIGTERM or SIGINT ends it, or in a
// window of its own until a key, a click or a mouse movement does. xscreensaver starts one
// process per monitor: the one whose window lies on the primary monitor plays the game,
// its sound and its music; the others show the background picture only, as the Windows
// screen covers its other monitors. A window whose size changes gets a new play at its
// new size.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/hack_launch_syntax.h"
#include "app/linux/settings_entry.h"
#include "app/screen_settings_report.h"
#include "platform/forms/application.h"
#include "platform/linux/end_signals.h"
#include "platform/linux/x_display.h"
#include "platform/linux/x_monitors.h"
#include "platform/linux/x_windows.h"
#include "platform/system/system.h"
#include "screen/background_only.h"
#include "screen/screen_form.h"

namespace {

namespace x11 = platform::x11;

// One play in the target window; true when it ended because the window changed its size.
bool PlayOnce(bool plays, int& exitCode) {
  bool resized = false;
  if (plays) {
    TPomuranScrForm screen;
    screen.OnResize = [&](int, int) {
      resized = true;
      screen.Close();
    };
    screen.Show();
    exitCode = platform::RunMessageLoop();
  } else {
    int width = 0, height = 0;
    x11::TargetWindowSize(width, height);
    auto background = ShowBackgroundOnly(platform::Size{width, height}, x11::X().dpi, platform::ClockMilliseconds());
    background->Cover(0).OnResize = [&](int, int) {
      resized = true;
      background->Close();
      platform::QuitMessageLoop(0);
    };
    exitCode = platform::RunMessageLoop();
  }
  return resized && !x11::EndSignalSeen() && !x11::MainWindowGone();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const HackRequest request = ParseHackArguments(args, std::getenv("XSCREENSAVER_WINDOW"));
  switch (request.mode) {
    case HackRequest::Mode::Help:
      std::fputs(HackUsage(), stdout);
      return 0;
    case HackRequest::Mode::Error:
      std::fprintf(stderr, "pomuran-saver: %s\n%s", request.error.c_str(), HackUsage());
      return 2;
    case HackRequest::Mode::Settings:
      return RunSettingsDialog(argc, argv);
    case HackRequest::Mode::PrintSettings:
      return PrintScreenSettings();
    case HackRequest::Mode::Play:
      break;
  }

  if (!x11::CatchEndSignals()) {
    std::fprintf(stderr, "pomuran-saver: cannot watch for the end signals\n");
    return 1;
  }
  if (!x11::OpenConnection()) return 1;
  switch (request.where) {
    case HackRequest::Where::Root:
      x11::SetTarget(x11::Target::Root);
      break;
    case HackRequest::Where::Window:
      x11::SetTarget(x11::Target::Given, static_cast<Window>(request.window));
      break;
    case HackRequest::Where::OwnWindow:
      x11::SetTarget(x11::Target::OwnWindow);
      break;
  }
  int width = 0, height = 0;
  if (request.where == HackRequest::Where::Window && !x11::TargetWindowSize(width, height)) {
    std::fprintf(stderr, "pomuran-saver: there is no window 0x%lx\n", static_cast<unsigned long>(request.window));
    x11::CloseConnection();
    return 1;
  }
  const Window target = x11::TargetWindow();
  const bool plays = !target || x11::WindowOnPrimary(target);

  platform::SetApplicationTitle(u"ぽむらんセーバー");
  int exitCode = 0;
  while (PlayOnce(plays, exitCode)) {
  }
  x11::CloseConnection();
  return exitCode;
}
