// The screen right after it is made: one idiom in slot 0 with row 0, its first ball
// waiting visible in the entry row, the fall timer running and the completion timer
// stopped; the settings that shape the start (defaults, no background, fall speed).
#include "screen_test_support.h"

namespace {

using namespace screen_test;

class ScreenStartup : public ScreenFixture {};

TEST_F(ScreenStartup, FirstIdiomAndBallAtSeveralScreenSizes) {
  struct Case {
    int w, h, topRow;
  } cases[] = {{1024, 768, 12}, {800, 600, 9}, {1920, 1080, 18}, {640, 150, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    screen_.reset();
    platform::headless::ResetClock();
    observer_.events.clear();
    SetScreenSize(c.w, c.h);
    TPomuranScrForm& s = Start(c.w + c.h);
    const PlayField& f = s.Field();

    ASSERT_EQ(f.TopRow, c.topRow);
    const size_t slots = static_cast<size_t>(c.topRow) + 2;
    ASSERT_EQ(f.Cells.size(), slots);
    ASSERT_EQ(f.Slots.size(), slots);
    for (size_t r = 0; r < slots; ++r) {
      for (int col = 0; col < 4; ++col) {
        EXPECT_EQ(f.Cells[r][col].X, 50 * col);
        EXPECT_EQ(f.Cells[r][col].Y, 50 * (c.topRow - static_cast<int>(r)));
        EXPECT_FALSE(f.Cells[r][col].Occupied());
      }
      if (r == 0) continue;
      EXPECT_TRUE(f.Slots[r].Idiom.empty()) << "slot " << r;
      EXPECT_EQ(f.Slots[r].Row, -1) << "slot " << r;
    }

    // One idiom, in slot 0, row 0.
    ASSERT_EQ(f.Slots[0].Idiom.size(), 4u);
    EXPECT_EQ(f.Slots[0].Row, 0);
    EXPECT_EQ(f.NewestSlot, 0);
    EXPECT_EQ(f.NewestRow, 0);

    // Its first ball waits in the entry row at its entry column, letter 6 right and 10 down.
    EXPECT_TRUE(f.BallInPlay);
    EXPECT_EQ(f.FallSlot, 0);
    EXPECT_EQ(f.FallRow, c.topRow + 1);
    ASSERT_GE(f.FallColumn, 0);
    ASSERT_LE(f.FallColumn, 3);
    ASSERT_EQ(f.FallSlot, 0);
    ASSERT_TRUE(f.BallInPlay);
    EXPECT_TRUE(FallingBall().Visible());
    EXPECT_TRUE(FallingLabel().Visible());
    EXPECT_EQ(PosOf(FallingBall()), CellPosition(c.topRow + 1, f.FallColumn));
    EXPECT_EQ(PosOf(FallingLabel()), (Pos{FallingBall().Left() + 6, FallingBall().Top() + 10}));
    EXPECT_EQ(FallingLabel().Caption(), f.Slots[0].Idiom.substr(f.FallIndex, 1) + u" ");
    for (int k = 0; k < 4; ++k) {
      if (k == f.FallIndex) continue;
      EXPECT_FALSE(Controls().BallImages[0][k]->Visible()) << k;
      EXPECT_FALSE(Controls().LetterLabels[0][k]->Visible()) << k;
    }

    EXPECT_TRUE(s.Timer1->Enabled());
    EXPECT_EQ(s.Timer1->Interval(), 750);
    EXPECT_FALSE(s.SeikaiTimer->Enabled());
    EXPECT_FALSE(s.MusicTimer->Enabled());

    // Told in order: background, the idiom, its first ball, and no sound for that ball.
    ASSERT_EQ(observer_.events.size(), 3u);
    EXPECT_EQ(observer_.events[0].kind, Event::Background);
    EXPECT_EQ(observer_.events[1].kind, Event::Chosen);
    EXPECT_EQ(observer_.events[1].a, 0);
    EXPECT_EQ(observer_.events[1].b, 0);
    EXPECT_EQ(observer_.events[2].kind, Event::Dropped);
    EXPECT_EQ(observer_.events[2].c, f.FallColumn);
  }
}

TEST_F(ScreenStartup, OnlyBallsAfterTheFirstPlayTheAppearSound) {
  Start(7);
  ASSERT_GE(RunUntilEvent([](const Event& e) { return e.kind == Event::Landed; }, 100), 0);
  // The tick of the first landing drops the second ball and plays the appear sound, once.
  const auto& ev = observer_.events;
  std::vector<int> effects;
  for (const Event& e : ev)
    if (e.kind == Event::Effect) effects.push_back(e.a);
  EXPECT_EQ(effects, std::vector<int>{0});
  ASSERT_EQ(observer_.Count(Event::Dropped), 2);
  EXPECT_EQ(ev.back().kind, Event::Effect);
  EXPECT_EQ(ev[ev.size() - 2].kind, Event::Dropped);
}

TEST_F(ScreenStartup, SoundOffChangesNothingButTheSounds) {
  auto run = [&](const std::string& sound) {
    screen_.reset();
    platform::headless::ResetClock();
    observer_.events.clear();
    WriteSettings({"[Settei]", "Sound=" + sound});
    Start(99);
    for (int i = 0; i < 3000; ++i) Tick();
    std::vector<std::tuple<int, int, int, int, int, uint64_t>> play;
    int effects = 0;
    for (const Event& e : observer_.events) {
      if (e.kind == Event::Effect) ++effects;
      else play.emplace_back(e.kind, e.a, e.b, e.c, e.d, e.time);
    }
    return std::make_pair(play, effects);
  };
  auto on = run("1");
  auto off = run("0");
  EXPECT_GT(on.second, 10);
  EXPECT_EQ(off.second, 0);
  EXPECT_EQ(on.first, off.first);
}

TEST_F(ScreenStartup, DefaultsWithoutSettingsFile) {
  TPomuranScrForm& s = Start(3);
  EXPECT_FALSE(s.ImiHyoji());
  EXPECT_TRUE(s.SoundOn());
  EXPECT_FALSE(s.NoShow());
  ASSERT_EQ(s.PictureList().size(), 2u);
  EXPECT_EQ(s.PictureList()[0], s.ExeFolder() + u"PomuranScrData\\Haikei.bmp");
  EXPECT_EQ(s.PictureList()[1], s.ExeFolder() + u"PomuranScrData\\Haikei1.jpg");
  EXPECT_FALSE(s.Controls().MeaningLabels[0]->Visible());

  // The drawn picture covers the screen and the window is not see-through.
  EXPECT_TRUE(s.ImgHaikei->Visible());
  EXPECT_FALSE(platform::headless::WindowOf(s).colorKeyEnabled);
  const platform::Color expected = s.Field().PictureIndex == 0 ? kPicture0 : kPicture1;
  const platform::Bitmap& frame = platform::headless::FrameOf(s);
  EXPECT_EQ(frame.At(2, 2), expected);
  EXPECT_EQ(frame.At(1023, 767), expected);

  // Both pictures are drawn over a few starts.
  bool seen[2] = {false, false};
  for (uint64_t seed = 0; seed < 20; ++seed) {
    screen_.reset();
    platform::headless::ResetClock();
    seen[Start(seed).Field().PictureIndex] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(ScreenStartup, NoShowLeavesTheDesktopVisibleAroundTheWell) {
  WriteSettings({"[Picture]", "NoShow=1", "Add=1", "Count=1", "2=" + dataDir_ + "/Haikei.bmp"});
  TPomuranScrForm& s = Start(3);
  EXPECT_TRUE(s.NoShow());
  EXPECT_FALSE(s.ImgHaikei->Visible());
  EXPECT_EQ(observer_.Count(Event::Background), 0);
  EXPECT_EQ(s.PictureList().size(), 2u);  // user pictures are not read
  const auto& window = platform::headless::WindowOf(s);
  EXPECT_TRUE(window.colorKeyEnabled);
  EXPECT_EQ(window.colorKey, platform::clBlue);
  // Outside the well the window shows its key colour, so the desktop shows through.
  EXPECT_EQ(platform::headless::FrameOf(s).At(2, 2), platform::clBlue);
}

TEST_F(ScreenStartup, ImiHyojiShowsTheFirstMeaningAtOnce) {
  WriteSettings({"[Settei]", "ImiHyoji=1"});
  TPomuranScrForm& s = Start(3);
  EXPECT_TRUE(Controls().MeaningLabels[0]->Visible());
  EXPECT_EQ(Controls().MeaningLabels[0]->Top(), CellPosition(0, 0).y);
  EXPECT_EQ(Controls().MeaningLabels[0]->Left(), s.Geometry().meaningBar.left);
  EXPECT_FALSE(Controls().ReadingLabels[0]->Visible());
}

TEST_F(ScreenStartup, FallIntervalFollowsBallSpeedAndIsAlwaysUsable) {
  struct Case {
    const char* value;
    int exact;  // 0: any interval from 150 to 1500 ms will do
  } cases[] = {{"1", 150}, {"5", 750}, {"10", 1500}, {"abc", 750}, {"0", 0}, {"-3", 0}, {"11", 0}, {"99999999", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    screen_.reset();
    platform::headless::ResetClock();
    WriteSettings({"[Settei]", std::string("BallSpeed=") + c.value});
    TPomuranScrForm& s = Start(5);
    const int interval = s.Timer1->Interval();
    if (c.exact) {
      EXPECT_EQ(interval, c.exact);
    } else {
      EXPECT_GE(interval, 150);
      EXPECT_LE(interval, 1500);
    }
    // The ball really moves one row per interval.
    const int row = s.Field().FallRow;
    ASSERT_TRUE(Tick());
    EXPECT_EQ(platform::headless::Now(), static_cast<uint64_t>(interval));
    EXPECT_EQ(s.Field().FallRow, row - 1);
  }
}

}  // namespace
