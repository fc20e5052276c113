// Input that ends the screen and what it leaves behind: the first mouse report is only
// remembered, one pixel away from it ends; any key ends; a click on the background ends
// but not one on the well or a ball; the system's request for a screen saver is
// answered; the cursor comes back once.
#include "screen_test_support.h"

namespace {

using namespace screen_test;
using platform::MouseButton;

class ScreenInput : public ScreenFixture {
 protected:
  TPomuranScrForm& Shown(uint64_t seed = 2) {
    TPomuranScrForm& s = Start(seed);
    s.Show();
    return s;
  }

  void Restart() {
    screen_.reset();
    platform::headless::ResetClock();
    platform::headless::ResetRecorder();
  }

  void ExpectEnded(const TPomuranScrForm& s) {
    EXPECT_TRUE(s.Closing());
    EXPECT_TRUE(s.Closed());
    EXPECT_FALSE(s.Timer1->Enabled());
    EXPECT_FALSE(s.SeikaiTimer->Enabled());
    EXPECT_FALSE(platform::headless::RunNextTimer()) << "a timer still runs";
    EXPECT_EQ(platform::headless::Recorded().cursorCounter, 0);
  }

  void ExpectRunning(const TPomuranScrForm& s) {
    EXPECT_FALSE(s.Closing());
    EXPECT_FALSE(s.Closed());
    EXPECT_TRUE(s.Timer1->Enabled());
  }

  // A point on the stone side of the well frame, away from the falling ball.
  Pos OnWellFrame() const {
    const auto& frame = screen_->Geometry().wellFrame;
    return Pos{frame.left + 3, frame.bottom() - 3};
  }
};

TEST_F(ScreenInput, ShowingHidesCursorTaskbarButtonAndInputMethod) {
  TPomuranScrForm& s = Shown();
  const auto& calls = platform::headless::Recorded().calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), u"HideApplicationWindow"), calls.end());
  EXPECT_EQ(platform::headless::Recorded().cursorCounter, -1);
  EXPECT_FALSE(platform::headless::WindowOf(s).imeEnabled);
  ExpectRunning(s);
}

TEST_F(ScreenInput, FirstMouseReportIsRememberedOnePixelAwayEnds) {
  const Pos moves[] = {{101, 100}, {99, 100}, {100, 101}, {100, 99}, {400, 5}};
  for (const Pos& away : moves) {
    SCOPED_TRACE(testing::Message() << away);
    Restart();
    TPomuranScrForm& s = Shown();
    s.DispatchMouseMove(100, 100);
    s.DispatchMouseMove(100, 100);
    ExpectRunning(s);
    ASSERT_TRUE(Tick());  // time passes; the position is still remembered
    s.DispatchMouseMove(100, 100);
    ExpectRunning(s);
    s.DispatchMouseMove(away.x, away.y);
    ExpectEnded(s);
  }
}

TEST_F(ScreenInput, MovesOverTheWellFrameOrABallAreIgnored) {
  TPomuranScrForm& s = Shown();
  const Pos frame = OnWellFrame();
  const Pos ball{FallingBall().Left() + 25, FallingBall().Top() + 25};
  // Not remembered as the first position either.
  s.DispatchMouseMove(frame.x, frame.y);
  s.DispatchMouseMove(ball.x, ball.y);
  s.DispatchMouseMove(100, 100);
  s.DispatchMouseMove(frame.x, frame.y - 1);
  s.DispatchMouseMove(ball.x + 1, ball.y);
  s.DispatchMouseMove(100, 100);
  ExpectRunning(s);
  s.DispatchMouseMove(100, 102);
  ExpectEnded(s);
}

TEST_F(ScreenInput, AnyKeyEnds) {
  const unsigned keys[] = {0x10 /* Shift */, 0x11 /* Ctrl */, 0x12 /* Alt */, 'A', 0x20, 0x1B};
  for (unsigned key : keys) {
    SCOPED_TRACE(key);
    Restart();
    TPomuranScrForm& s = Shown();
    s.DispatchKeyDown(key, key == 0x10 ? unsigned{platform::kShift} : 0u);
    ExpectEnded(s);
  }
}

TEST_F(ScreenInput, ClickOnTheBackgroundEndsClickOnTheWellOrABallDoesNot) {
  for (MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
    Restart();
    WriteSettings({"[Settei]", "ImiHyoji=1"});
    TPomuranScrForm& s = Shown();
    const Pos frame = OnWellFrame();
    s.DispatchMouseDown(button, frame.x, frame.y);
    s.DispatchMouseDown(button, FallingBall().Left() + 25, FallingBall().Top() + 25);
    s.DispatchMouseDown(button, Controls().MeaningLabels[0]->Left() + 5, Controls().MeaningLabels[0]->Top() + 5);
    ExpectRunning(s);
    s.DispatchMouseDown(button, 5, 5);
    ExpectEnded(s);
  }
}

TEST_F(ScreenInput, WithoutBackgroundOnlyTheKeyboardEnds) {
  WriteSettings({"[Picture]", "NoShow=1"});
  TPomuranScrForm& s = Shown();
  s.DispatchMouseDown(MouseButton::Left, 5, 5);
  ExpectRunning(s);
  s.DispatchKeyDown(0x10, platform::kShift);
  ExpectEnded(s);
}

TEST_F(ScreenInput, ScreenSaverRequestIsAnsweredOtherCommandsAreNot) {
  TPomuranScrForm& s = Shown();
  EXPECT_TRUE(s.DispatchSysCommand(0xF140));  // SC_SCREENSAVE: result 1
  EXPECT_FALSE(s.DispatchSysCommand(0xF141));  // compared as a whole value
  EXPECT_FALSE(s.DispatchSysCommand(0xF060));  // SC_CLOSE goes to the default handling
  EXPECT_FALSE(s.DispatchSysCommand(0xF170));  // SC_MONITORPOWER
  ExpectRunning(s);
}

TEST_F(ScreenInput, CursorComesBackOnceEvenWhenInputKeepsComing) {
  TPomuranScrForm& s = Shown();
  s.DispatchKeyDown('X', 0);
  s.DispatchKeyDown('Y', 0);
  s.DispatchMouseDown(MouseButton::Left, 5, 5);
  ExpectEnded(s);
  screen_.reset();
  EXPECT_EQ(platform::headless::Recorded().cursorCounter, 0);
  const auto& calls = platform::headless::Recorded().calls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), u"ShowCursor 1"), 1);
}

}  // namespace
