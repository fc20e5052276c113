// The X11 hack's command line: where it plays, the screen saver's window from the
// environment, and the mistakes it refuses with a message.
#include <gtest/gtest.h>

#include "app/hack_launch_syntax.h"

using Mode = HackRequest::Mode;
using Where = HackRequest::Where;

// The saver window is passed as a parameter, so the cases never touch the process environment.
TEST(HackLaunchSyntax, NamesTheWindowToPlayIn) {
  const struct {
    std::vector<std::string> args;
    // nullptr stands for no value at all and "" for an empty one; with no arguments both must give
    // OwnWindow.
    const char* saverWindow;
    Mode mode;
    Where where;
    // Stays 0 unless where is Window. Hex and decimal spellings must agree: 0x1a00007 is 26 *
    // 1048576 + 7 = 27262983.
    uint64_t window;
  } cases[] = {
      {{}, nullptr, Mode::Play, Where::OwnWindow, 0},
      {{"-root"}, nullptr, Mode::Play, Where::Root, 0},
      {{"--root"}, nullptr, Mode::Play, Where::Root, 0},
      {{"-window-id", "0x1a00007"}, nullptr, Mode::Play, Where::Window, 0x1a00007},
      {{"-window-id", "27262983"}, nullptr, Mode::Play, Where::Window, 27262983},
      {{"-window-id", "0X1A00007"}, nullptr, Mode::Play, Where::Window, 0x1a00007},
      // xscreensaver's window is the virtual root: -root and no argument draw there.
      {{"-root"}, "0x2200003", Mode::Play, Where::Window, 0x2200003},
      {{}, "35651587", Mode::Play, Where::Window, 35651587},
      {{}, "", Mode::Play, Where::OwnWindow, 0},
      // A window named on the command line wins over the environment.
      {{"-window-id", "0x400001"}, "0x2200003", Mode::Play, Where::Window, 0x400001},
      {{"--settings"}, nullptr, Mode::Settings, Where::OwnWindow, 0},
      {{"--settings"}, "0x2200003", Mode::Settings, Where::OwnWindow, 0},
      {{"--print-settings"}, "0x2200003", Mode::PrintSettings, Where::OwnWindow, 0},
      {{"--help"}, nullptr, Mode::Help, Where::OwnWindow, 0},
  };
  for (const auto& c : cases) {
    const HackRequest request = ParseHackArguments(c.args, c.saverWindow);
    // args[0] does not exist for an empty list, hence the "(none)" label.
    SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
    EXPECT_EQ(request.mode, c.mode);
    EXPECT_EQ(request.where, c.where);
    EXPECT_EQ(request.window, c.window);
  }
}

// The bad ids fail for different reasons: "0x" has no digits, "12ab" has hex digits without the
// prefix, and 0x123456789 is 4886718345, above the 32-bit limit of 4294967295.
TEST(HackLaunchSyntax, RefusesWhatNamesNoWindow) {
  const struct {
    std::vector<std::string> args;
    // Set only in the last case, where the bad id comes from the environment and the message must
    // name the variable.
    const char* saverWindow;
    // A fragment looked for anywhere in the error, so the wording around it can change.
    const char* says;
  } cases[] = {
      {{"-window-id"}, nullptr, "needs a window id"},
      {{"-window-id", "0x"}, nullptr, "not a window id"},
      {{"-window-id", "0"}, nullptr, "not a window id"},
      {{"-window-id", "12ab"}, nullptr, "not a window id"},
      {{"-window-id", "0x123456789"}, nullptr, "not a window id"},
      {{"-window-id", "-5"}, nullptr, "not a window id"},
      {{"-root", "-window-id", "0x400001"}, nullptr, "two windows"},
      {{"-fullscreen"}, nullptr, "unknown argument: -fullscreen"},
      {{}, "window", "XSCREENSAVER_WINDOW"},
  };
  for (const auto& c : cases) {
    const HackRequest request = ParseHackArguments(c.args, c.saverWindow);
    EXPECT_EQ(request.mode, Mode::Error);
    EXPECT_NE(request.error.find(c.says), std::string::npos) << request.error;
  }
}
