// Mode dispatch and the preview window on the headless backend.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/entry.h"
#include "app/preview_form.h"
#include "platform/headless/headless_config.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/recorder.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "platform/text.h"

namespace {

class EntryTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::headless::ResetConfig();
    platform::headless::ResetRecorder();
    platform::headless::ResetClock();
  }
};

TEST(WindowHandle, ParsesSignedDecimal32BitValues) {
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

TEST_F(EntryTest, ArgumentsOfNoModeOpenNothing) {
  for (std::u16string arg : {u"/s1", u"-s", u"/p:4711", u"/a", u"/S:1", u"s"}) {
    EXPECT_EQ(RunScreenSaver({arg}), 0) << platform::ToUtf8(arg);
  }
  EXPECT_FALSE(platform::headless::RunNextTimer());  // no form, so no timer was started
}

TEST_F(EntryTest, TheScreenTurnsTheInputMethodOffBeforeItsFirstWindow) {
  // A halt asked for beforehand ends the message loop at once: the screen is made, and
  // nothing plays.
  platform::RequestHalt(7);
  EXPECT_EQ(RunScreenSaver({u"/s"}), 7);
  platform::ClearHalt();
  const platform::headless::Recorder& recorded = platform::headless::Recorded();
  EXPECT_GT(recorded.windowsMade, 0);
  EXPECT_EQ(std::count(recorded.calls.begin(), recorded.calls.end(), u"TurnOffInputMethod"), 1);
  EXPECT_EQ(std::count(recorded.calls.begin(), recorded.calls.end(), u"TurnOffInputMethod too late"), 0);
}

TEST_F(EntryTest, PreviewWithoutAUsableHandleEndsWithAnError) {
  // A number that names no live window ends at once, too: nothing would ever end its loop.
  for (std::vector<std::u16string> args :
       {std::vector<std::u16string>{u"/p"}, {u"/P", u"abc"}, {u"/p", u"4711"}, {u"/p", u"0"}}) {
    EXPECT_NE(RunScreenSaver(args), 0) << platform::ToUtf8(args.back());
  }
  EXPECT_FALSE(platform::headless::RunNextTimer());
}

TEST_F(EntryTest, PreviewFillsItsHostAndEndsWhenTheHostIsGone) {
  platform::headless::Config().foreignWindows[4711] = {100, 200, 252, 312, false};
  platform::Rect host = platform::NativeWindowRect(4711);
  TPrvForm preview(4711);
  preview.SetBounds(platform::Rect{0, 0, host.width, host.height});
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
  preview.DispatchResize(200, 150);
  EXPECT_EQ(preview.ClientWidth(), 200);
  EXPECT_EQ(preview.Image1->Bounds(), (platform::Rect{0, 0, 200, 150}));

  platform::headless::AdvanceClock(2000);
  EXPECT_FALSE(preview.Closed());
  platform::headless::Config().foreignWindows.erase(4711);
  platform::headless::AdvanceClock(500);
  EXPECT_TRUE(preview.Closed());
}

}  // namespace
