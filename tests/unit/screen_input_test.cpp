// Input that ends the screen and what it leaves behind: the first mouse report is only
// remembered, one pixel away from it ends; any key ends; a move or any button ends over
// every part of the screen, the see-through form too; the system's request for a screen
// saver is answered; the cursor comes back once.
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
    EXPECT_TRUE(s.Timer1->Enabled() || s.SeikaiTimer->Enabled());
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

// Every place a pointer can be over: the point, and the control the form finds there
// (null: the bare, see-through form).
struct Place {
  const char* name;
  bool seeThrough;  // played with NoShow=1, so no background covers the form
};

const Place kPlaces[] = {
    {"background", false}, {"well frame", false}, {"ball", false},         {"letter", false},
    {"meaning bar", false}, {"reading bar", false}, {"see-through", true}, {"ball over see-through", true},
};

TEST_F(ScreenInput, MovesAndEveryButtonEndTheScreenWhereverThePointerIs) {
  for (const Place& place : kPlaces) {
    for (int action = 0; action < 4; ++action) {  // a move, then each button
      SCOPED_TRACE(testing::Message() << place.name << " action " << action);
      Restart();
      WriteSettings(place.seeThrough ? std::vector<std::string>{"[Picture]", "NoShow=1", "[Settei]", "ImiHyoji=1"}
                                     : std::vector<std::string>{"[Settei]", "ImiHyoji=1"});
      TPomuranScrForm& s = Shown();
      // A completed row puts a reading bar on the screen.
      if (std::string(place.name) == "reading bar")
        RunUntil([&] { return Controls().ReadingLabels[0]->Visible(); }, 200);
      const platform::GraphicControl* expected = nullptr;
      Pos at{};
      const std::string name = place.name;
      auto inside = [&](const platform::GraphicControl& c) {
        expected = &c;
        at = Pos{c.Left() + c.Width() / 2, c.Top() + c.Height() / 2};
      };
      if (name == "background") {
        inside(*s.ImgHaikei);
        at = Pos{5, 5};
      } else if (name == "well frame") {
        expected = s.Img2;
        at = OnWellFrame();
      } else if (name == "ball" || name == "ball over see-through") {
        inside(FallingBall());
        at.y -= 20;  // above the letter drawn on it
      } else if (name == "letter") {
        inside(FallingLabel());
      } else if (name == "meaning bar") {
        inside(*Controls().MeaningLabels[0]);
      } else if (name == "reading bar") {
        inside(*Controls().ReadingLabels[0]);
      } else {
        at = Pos{5, 5};
      }
      ASSERT_EQ(s.ControlAt(at.x, at.y), expected) << "the point is not over the " << name;

      s.DispatchMouseMove(at.x, at.y);  // the first report is only remembered
      ExpectRunning(s);
      if (action == 0) {
        s.DispatchMouseMove(at.x, at.y + 1);
      } else {
        const MouseButton buttons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};
        s.DispatchMouseDown(buttons[action - 1], at.x, at.y);
      }
      ExpectEnded(s);
    }
  }
}

TEST_F(ScreenInput, WithoutBackgroundAClickOnTheSeeThroughFormEndsBeforeAnyMove) {
  WriteSettings({"[Picture]", "NoShow=1"});
  TPomuranScrForm& s = Shown();
  ASSERT_FALSE(s.ImgHaikei->Visible());
  ASSERT_EQ(s.ControlAt(5, 5), nullptr);
  s.DispatchMouseDown(MouseButton::Left, 5, 5);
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
