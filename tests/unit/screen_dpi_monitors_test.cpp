// The screen at high DPI and on several monitors: the well, balls, letters and bars take
// the primary monitor's scale and the balls move in cells of the scaled size; every other
// monitor gets a cover showing the current background (or nothing, see-through), and
// input on a cover ends the screen as input on the primary does.
#include "screen_test_support.h"
#include "platform/pictures/bitmap_scale.h"
#include "platform/forms/embedded_assets.h"
#include "platform/pictures/picture.h"

namespace {

using namespace screen_test;
using platform::MonitorInfo;
using platform::Rect;

class ScreenDpi : public ScreenFixture {};

TEST_F(ScreenDpi, DesignTakesTheScaleOfThePrimaryMonitor) {
  const struct {
    int w, h, dpi, cell, letterFont, meaningFont, readingFont, musicFont;
  } cases[] = {{2880, 1620, 144, 75, 42, 30, 36, 24}, {3840, 2160, 192, 100, 56, 40, 48, 32},
               {1920, 1080, 120, 63, 35, 25, 30, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.dpi);
    screen_.reset();
    platform::headless::ResetClock();
    SetScreenSize(c.w, c.h);
    platform::headless::Config().screenDpi = c.dpi;
    TPomuranScrForm& s = Start(3);
    const ScreenGeometry& g = s.Geometry();
    EXPECT_EQ(g.dpi, c.dpi);
    EXPECT_EQ(g.cell, c.cell);
    EXPECT_EQ(s.Img1->Bounds(), g.wellInside);
    EXPECT_EQ(s.Img2->Bounds(), g.wellFrame);
    // The frame is drawn as the double-size picture area-averaged to the frame's size: its
    // stone exactly, its keyed inside not at all. At 192 DPI the frame is a whole multiple
    // of that picture, so the picture itself is kept and stretched, with the same pixels.
    ASSERT_TRUE(s.Img2->Picture());
    if (c.dpi == 192) {
      EXPECT_EQ(s.Img2->Picture()->height() * 2, g.wellFrame.height);
    }
    platform::Bitmap twice;
    ASSERT_TRUE(platform::DecodePicture(platform::EmbeddedAsset("well_2x.png"), twice));
    const platform::Bitmap smooth =
        platform::ScaleKeyedPicture(twice, g.wellFrame.width, g.wellFrame.height, platform::clBlack);
    EXPECT_EQ(smooth.At(g.wellFrame.width / 2, g.wellFrame.height / 2), platform::clBlack);
    const platform::Bitmap& frame = platform::headless::FrameOf(s);
    int stone = 0, differing = 0;
    for (int y = 0; y < g.wellFrame.height; ++y) {
      for (int x = 0; x < g.wellFrame.width; ++x) {
        const platform::Color wanted = smooth.At(x, y);
        if (wanted == platform::clBlack) continue;
        ++stone;
        if (frame.At(g.wellFrame.left + x, g.wellFrame.top + y) != wanted) ++differing;
      }
    }
    EXPECT_GT(stone, 2 * g.wellFrame.height * g.Scale(10));  // both sides, at least
    EXPECT_EQ(differing, 0);
    for (int colour = 0; colour < 4; ++colour) {
      ASSERT_EQ(s.ImgBall[colour]->Width(), c.cell);
      ASSERT_EQ(s.ImgBall[colour]->Height(), c.cell);
      const platform::Bitmap& ball = *s.ImgBall[colour]->Picture();
      EXPECT_EQ(ball.At(0, 0), platform::clBlack);
      EXPECT_NE(ball.At(c.cell / 2, c.cell / 2), platform::clBlack);
    }
    const PlayControls& f = s.Controls();
    EXPECT_EQ(f.LetterLabels[0][0]->GetFont().height, c.letterFont);
    EXPECT_EQ(f.MeaningLabels[0]->GetFont().height, c.meaningFont);
    EXPECT_EQ(f.ReadingLabels[0]->GetFont().height, c.readingFont);
    EXPECT_EQ(s.LblMusicName->GetFont().height, c.musicFont);
    EXPECT_EQ(f.MeaningLabels[0]->Bounds().left, g.meaningBar.left);
    EXPECT_EQ(f.MeaningLabels[0]->Width(), g.meaningBar.width);
    EXPECT_EQ(f.MeaningLabels[0]->Height(), c.cell);
    const Rect reading = f.ReadingLabels[0]->Bounds();
    EXPECT_EQ(reading, (Rect{g.readingBar.left, reading.top, g.readingBar.width, c.cell}));
  }
}

TEST_F(ScreenDpi, BallsFallAndLandInScaledCells) {
  SetScreenSize(2880, 1620);
  platform::headless::Config().screenDpi = 144;
  TPomuranScrForm& s = Start(5);
  const PlayField& f = s.Field();
  const int cell = s.Geometry().cell;
  // The first ball waits in the entry row, its letter inside it.
  ASSERT_GE(f.FallSlot, 0);
  EXPECT_EQ(PosOf(FallingBall()), CellPosition(f.TopRow + 1, f.FallColumn));
  EXPECT_EQ(PosOf(FallingLabel()), (Pos{FallingBall().Left() + 9, FallingBall().Top() + 15}));
  // Every landing puts the ball exactly on its cell, with the meaning bar level with it.
  int landings = 0;
  observer_.onEvent = [&](const Event& e) {
    if (e.kind != Event::Landed) return;
    ++landings;
    const auto* ball = Controls().BallImages[e.a][e.b];
    EXPECT_EQ(PosOf(*ball), CellPosition(e.c, e.d));
    EXPECT_EQ(Controls().MeaningLabels[e.a]->Top(), CellPosition(f.Slots[e.a].Row, 0).y);
  };
  RunUntil([&] { return landings >= 30; }, 5000);
  EXPECT_EQ(cell, 75);
}

class ScreenMonitors : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    auto& config = platform::headless::Config();
    // One monitor left of the primary (negative coordinates), one above and to the right.
    config.otherMonitors = {MonitorInfo{Rect{-1280, 0, 1280, 1024}, 96, false},
                            MonitorInfo{Rect{1024, -600, 800, 600}, 144, false}};
  }
};

TEST_F(ScreenMonitors, EveryOtherMonitorShowsTheBackgroundWhileThePrimaryPlays) {
  TPomuranScrForm& s = Start(4);
  s.Show();
  ASSERT_EQ(s.Covers().Count(), 2u);
  EXPECT_EQ(platform::headless::WindowOf(s).bounds, (Rect{0, 0, 1024, 768}));
  const platform::Color background = platform::headless::FrameOf(s).At(2, 2);
  const Rect expected[] = {{-1280, 0, 1280, 1024}, {1024, -600, 800, 600}};
  for (size_t i = 0; i < 2; ++i) {
    platform::Form& cover = s.Covers().Cover(i);
    const auto& window = platform::headless::WindowOf(cover);
    EXPECT_EQ(window.bounds, expected[i]);
    EXPECT_TRUE(window.visible);
    EXPECT_FALSE(window.colorKeyEnabled);
    EXPECT_TRUE(window.style.topMost);
    const platform::Bitmap& frame = platform::headless::FrameOf(cover);
    ASSERT_EQ(frame.width(), expected[i].width);
    EXPECT_EQ(frame.At(0, 0), background);
    EXPECT_EQ(frame.At(frame.width() - 1, frame.height() - 1), background);
  }
  // The game itself is laid out for the primary alone, at the primary's DPI.
  EXPECT_EQ(s.Geometry().dpi, 96);
  EXPECT_EQ(s.Geometry().wellInside, (Rect{288, 108, 200, 650}));
  EXPECT_EQ(platform::headless::Recorded().cursorCounter, -1);
}

TEST_F(ScreenMonitors, InputOnACoverEndsTheScreen) {
  enum Kind { Key, Click, Move, SamePlace };
  for (Kind kind : {Key, Click, Move, SamePlace}) {
    SCOPED_TRACE(kind);
    screen_.reset();
    platform::headless::ResetClock();
    platform::headless::ResetRecorder();
    TPomuranScrForm& s = Start(6);
    s.Show();
    platform::Form& cover = s.Covers().Cover(0);
    // The first report only sets the starting place; it comes from the cover, in the
    // virtual screen's coordinates.
    cover.DispatchMouseMove(100, 200);
    ASSERT_FALSE(s.Closing());
    switch (kind) {
      case Key: cover.DispatchKeyDown(0x41, 0); break;
      case Click: cover.DispatchMouseDown(platform::MouseButton::Left, 5, 5); break;
      case Move: cover.DispatchMouseMove(100, 201); break;
      case SamePlace: cover.DispatchMouseMove(100, 200); break;
    }
    EXPECT_EQ(s.Closing(), kind != SamePlace);
    EXPECT_EQ(s.Closed(), kind != SamePlace);
    if (kind == SamePlace) {
      // The same place reported by the primary is another point of the virtual screen.
      s.DispatchMouseMove(100, 200);
      EXPECT_TRUE(s.Closing());
    }
    for (size_t i = 0; i < s.Covers().Count(); ++i)
      EXPECT_FALSE(platform::headless::WindowOf(s.Covers().Cover(i)).visible) << i;
    EXPECT_EQ(platform::headless::Recorded().cursorCounter, 0);
  }
}

TEST_F(ScreenMonitors, CoversAreSeeThroughWithoutBackgroundAndFollowItsChanges) {
  WriteSettings({"[Picture]", "NoShow=1"});
  {
    TPomuranScrForm& s = Start(7);
    s.Show();
    for (size_t i = 0; i < s.Covers().Count(); ++i) {
      const auto& window = platform::headless::WindowOf(s.Covers().Cover(i));
      EXPECT_TRUE(window.colorKeyEnabled);
      EXPECT_EQ(window.colorKey, platform::clBlue);
      EXPECT_EQ(platform::headless::FrameOf(s.Covers().Cover(i)).At(10, 10), platform::clBlue);
    }
  }
  // With backgrounds, a cleared well brings a new picture to every monitor.
  screen_.reset();
  platform::headless::ResetClock();
  WriteSettings({"[Settei]", "ImiHyoji=0"});
  SetScreenSize(800, 300);
  TPomuranScrForm& s = Start(8);
  s.Show();
  const size_t mark = observer_.events.size();
  ASSERT_GE(RunUntilEvent([](const Event& e) { return e.kind == Event::Background; }, 50000, mark), 0);
  const platform::Color now = platform::headless::FrameOf(s).At(2, 2);
  for (size_t i = 0; i < s.Covers().Count(); ++i)
    EXPECT_EQ(platform::headless::FrameOf(s.Covers().Cover(i)).At(3, 3), now) << i;
}

}  // namespace

namespace {

using namespace screen_test;

class ScreenBackgroundFit : public ScreenFixture {};

// A photo more than twice the screen's size is decoded reduced, three bytes a pixel, but
// never smaller than any monitor it is stretched over: 2400 x 1000 is divided by 3 for an
// 800 x 300 screen alone, and only by 2 beside a monitor 1000 pixels wide.
TEST_F(ScreenBackgroundFit, BackgroundIsReducedButCoversEveryMonitor) {
  const struct {
    std::vector<MonitorInfo> others;
    int width, height;
  } cases[] = {{{}, 800, 334}, {{MonitorInfo{Rect{800, 0, 1000, 400}, 96, false}}, 1200, 500}};
  WriteBmp(dataDir_ + "/Haikei.bmp", kPicture0, 2400, 1000);
  WriteBmp(dataDir_ + "/Haikei1.jpg", kPicture0, 2400, 1000);
  SetScreenSize(800, 300);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.others.size());
    screen_.reset();
    platform::headless::ResetClock();
    platform::headless::Config().otherMonitors = c.others;
    TPomuranScrForm& s = Start(9);
    s.Show();
    const auto& picture = s.ImgHaikei->Picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), c.width);
    EXPECT_EQ(picture->height(), c.height);
    EXPECT_EQ(picture->layout(), platform::PixelLayout::kThreeBytes);
    EXPECT_EQ(platform::headless::FrameOf(s).At(799, 299), kPicture0);
  }
}

}  // namespace
