// The Windows launch syntax, mode dispatch and the preview window on the headless backend.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/entry.h"
#include "app/launch_request.h"
#include "app/windows_launch_syntax.h"
#include "app/preview_form.h"
#include "platform/headless/headless_config.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/recorder.h"
#include "platform/forms/message_box.h"
#include "platform/text/text.h"

namespace {

// Checks a launch from its text to its end: a number parser, the parser that turns arguments into
// a LaunchRequest, and the runner that acts on the request and returns the exit code. The two
// parsers are tested as plain tables without a fixture. The running tests read their results from
// the headless backend's recorder and clock, which are shared by the whole process, so SetUp
// resets them along with the config before each test. The last test drives the preview form
// directly, without the runner, so that it can resize it and move the clock step by step.
class EntryTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::headless::ResetConfig();
    platform::headless::ResetRecorder();
    platform::headless::ResetClock();
  }
};

TEST(WindowHandle, ParsesSignedDecimal32BitValues) {
  // The value counts only where ok is true. The limits sit side by side: 2147483647 is accepted,
  // and 2147483648, one more, is refused instead of wrapping to a negative handle.
  struct Case {
    std::u16string text;
    bool ok;
    int32_t value;
  } cases[] = {
      {u"4711", true, 4711},          {u"-5", true, -5},     {u"+12", true, 12},
      {u"2147483647", true, INT32_MAX}, {u"-2147483648", true, INT32_MIN},
      {u"2147483648", false, 0},      {u"", false, 0},       {u"12a", false, 0},
      {u"0x10", false, 0},            {u"-", false, 0},      {u"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    int32_t value = 0;
    EXPECT_EQ(ParseWindowHandle(c.text, value), c.ok) << platform::ToUtf8(c.text);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(WindowsLaunchSyntax, ReadsTheModeAndThePreviewWindow) {
  using Mode = LaunchRequest::Mode;
  // Only the /c forms may carry a suffix: /c:1234 opens the settings, while /s1, /S:1 and /p:4711
  // select no mode. An unknown argument ends with code 0, but /p without a readable number has its
  // own exit code. For -2 the expected parent is 0xFFFFFFFE, so a sign-extended 64-bit value would
  // fail the row.
  struct Case {
    std::vector<std::u16string> args;
    Mode mode;
    uintptr_t previewParent;
    int exitCode;
  } cases[] = {
      {{u"/s"}, Mode::Screen, 0, 0},
      {{u"/S"}, Mode::Screen, 0, 0},
      {{u"/p", u"1234"}, Mode::Preview, 1234, 0},
      {{u"/P", u"1234", u"extra"}, Mode::Preview, 1234, 0},
      // Handles are 32-bit: a negative one names the window with the same bits.
      {{u"/p", u"-2"}, Mode::Preview, 0xFFFFFFFEu, 0},
      {{u"/p"}, Mode::None, 0, LaunchRequest::kBadPreviewHandle},
      {{u"/P", u"abc"}, Mode::None, 0, LaunchRequest::kBadPreviewHandle},
      {{u"/c:1234"}, Mode::SettingsFromControlPanel, 0, 0},
      {{u"/C"}, Mode::SettingsFromControlPanel, 0, 0},
      {{}, Mode::Settings, 0, 0},
      {{u""}, Mode::Settings, 0, 0},
      {{u"/a"}, Mode::None, 0, 0},
      {{u"/s1"}, Mode::None, 0, 0},
      {{u"-s"}, Mode::None, 0, 0},
      {{u"/p:4711"}, Mode::None, 0, 0},
      {{u"/S:1"}, Mode::None, 0, 0},
      {{u"s"}, Mode::None, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string shown = c.args.empty() ? "(none)" : platform::ToUtf8(c.args[0]);
    const LaunchRequest request = ParseWindowsLaunchArguments(c.args);
    EXPECT_EQ(request.mode, c.mode) << shown;
    EXPECT_EQ(request.previewParent, c.previewParent) << shown;
    EXPECT_EQ(request.exitCode, c.exitCode) << shown;
  }
}

TEST_F(EntryTest, NoModeEndsWithTheRequestsCodeAndOpensNothing) {
  for (int code : {0, LaunchRequest::kBadPreviewHandle, LaunchRequest::kPreviewHostGone}) {
    LaunchRequest request;
    request.exitCode = code;
    EXPECT_EQ(RunLaunchRequest(request), code);
  }
  EXPECT_EQ(platform::headless::Recorded().windowsMade, 0);
  EXPECT_FALSE(platform::headless::RunNextTimer());  // no form, so no timer was started
}

TEST_F(EntryTest, TheScreenTurnsTheInputMethodOffBeforeItsFirstWindow) {
  // A halt asked for beforehand ends the message loop at once: the screen is made, and
  // nothing plays.
  platform::RequestHalt(7);
  EXPECT_EQ(RunLaunchRequest(ParseWindowsLaunchArguments({u"/s"})), 7);
  // SetUp makes no call that takes back a halt, so the test does it itself; a request left
  // standing could end a later test's message loop at once.
  platform::ClearHalt();
  const platform::headless::Recorder& recorded = platform::headless::Recorded();
  EXPECT_GT(recorded.windowsMade, 0);
  EXPECT_EQ(std::count(recorded.calls.begin(), recorded.calls.end(), u"TurnOffInputMethod"), 1);
  // The comparison is of whole strings, so a late call would be counted here and not in the line
  // above. The check for windows made shows that there was a window to be late for.
  EXPECT_EQ(std::count(recorded.calls.begin(), recorded.calls.end(), u"TurnOffInputMethod too late"), 0);
}

TEST_F(EntryTest, ThePreviewRunsInItsHostUntilTheHostIsGone) {
  // The host closes before the preview's first look at it: the preview ends its loop.
  LaunchRequest request = ParseWindowsLaunchArguments({u"/p", u"4711"});
  // The size is set by hand on the parsed request. Window 4711 is not registered as a foreign
  // window, which is what makes the host count as gone.
  request.previewSize = platform::Size{152, 112};
  EXPECT_EQ(RunLaunchRequest(request), 0);
  const platform::headless::Recorder& recorded = platform::headless::Recorded();
  EXPECT_EQ(recorded.windowsMade, 1);
  EXPECT_NE(std::find(recorded.calls.begin(), recorded.calls.end(), u"HideApplicationWindow"), recorded.calls.end());
}

TEST_F(EntryTest, PreviewFillsItsHostAndEndsWhenTheHostIsGone) {
  // Registers the host as a living window; erasing it further down is how the test closes it.
  platform::headless::Config().foreignWindows.insert(4711);
  TPrvForm preview(4711);
  preview.SetBounds(platform::Rect{0, 0, 152, 112});
  preview.Show();
  const auto& window = platform::headless::WindowOf(preview);
  EXPECT_EQ(window.parent, 4711u);
  EXPECT_EQ(window.bounds, (platform::Rect{0, 0, 152, 112}));
  EXPECT_EQ(preview.Image1->Bounds(), (platform::Rect{0, 0, 152, 112}));
  // The still picture covers the window after a resize, too.
  preview.SetBounds(platform::Rect{0, 0, 300, 200});
  EXPECT_EQ(preview.Image1->Bounds(), (platform::Rect{0, 0, 300, 200}));
  // The host resizing the window itself: the system reports the new size afterwards.
  preview.Host().SetBounds(platform::Rect{0, 0, 200, 150});
  // The host's change reaches only the window, so the form learns the new size from this call and
  // then refits its picture.
  preview.DispatchResize(200, 150);
  EXPECT_EQ(preview.ClientWidth(), 200);
  EXPECT_EQ(preview.Image1->Bounds(), (platform::Rect{0, 0, 200, 150}));

  // Two seconds with the host alive must not close the form. Once the host is erased, the form has
  // to notice within the next 500 ms.
  platform::headless::AdvanceClock(2000);
  EXPECT_FALSE(preview.Closed());
  platform::headless::Config().foreignWindows.erase(4711);
  platform::headless::AdvanceClock(500);
  EXPECT_TRUE(preview.Closed());
}

}  // namespace
