// The stacked bars of a narrow portrait screen: which screens get them (a front end that
// allows them, portrait, bars too narrow for their texts) and which keep the classic layout
// exactly; and, through a whole game on a phone-sized screen, that every bar shown holds
// its whole text, lies in the panel above the well and overlaps no other bar.
#include <algorithm>

#include "screen_test_support.h"

namespace {

using namespace screen_test;
using platform::Rect;

bool Overlap(const Rect& a, const Rect& b) { return !platform::Intersect(a, b).empty(); }

TEST(StackedBarsGeometry, OnlyNarrowPortraitScreensThatAllowItStack) {
  struct Case {
    int width, height, dpi;
    bool mayStack, stacked;
  } cases[] = {
      {390, 844, 96, true, true},      // a phone held upright, CSS pixels
      {1170, 2532, 288, true, true},   // the same phone in device pixels at 300 %
      {768, 1024, 96, true, true},     // a tablet upright: R = 172, too narrow for 38 characters
      {844, 390, 96, true, false},     // the phone turned: landscape keeps the classic layout
      {1200, 1920, 96, true, false},   // R = 316: wide enough beside the well
      {1080, 1920, 96, false, false},  // a portrait monitor on Windows
      {390, 844, 96, false, false},    // a front end that does not allow it
      {1024, 768, 96, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.dpi << (c.mayStack ? " may" : ""));
    const ScreenGeometry g = ComputeScreenGeometry(c.width, c.height, c.dpi, c.mayStack);
    const ScreenGeometry classic = ComputeScreenGeometry(c.width, c.height, c.dpi);
    EXPECT_EQ(g.stackedBars, c.stacked);
    if (!c.stacked) {
      // Exactly the classic layout.
      EXPECT_EQ(g.wellInside, classic.wellInside);
      EXPECT_EQ(g.wellFrame, classic.wellFrame);
      EXPECT_EQ(g.readingBar, classic.readingBar);
      EXPECT_EQ(g.meaningBar, classic.meaningBar);
      EXPECT_EQ(g.TopRow, classic.TopRow);
      continue;
    }
    // The well is centred and whole on the screen, the panel above its entry row, inside
    // the screen and as wide as it less two margins.
    EXPECT_EQ(g.wellInside.width, 4 * g.cell);
    EXPECT_LE(std::abs(g.wellFrame.left - (c.width - g.wellFrame.right())), 1);
    EXPECT_EQ(g.wellFrame.bottom(), c.height);
    EXPECT_GE(g.TopRow, 1);
    EXPECT_LE(g.barPanel.bottom(), g.wellInside.top - g.cell);
    EXPECT_GT(g.barPanel.height, 4 * g.cell);
    EXPECT_GE(g.barPanel.left, 0);
    EXPECT_LE(g.barPanel.right(), c.width);
    EXPECT_GT(g.barPanel.width, c.width * 9 / 10);
  }
}

class StackedBars : public ScreenFixture {};

TEST_F(StackedBars, EveryShownBarHoldsItsWholeTextInThePanelAndCoversNoOther) {
  SetScreenSize(390, 844);
  mayStackBars_ = true;
  WriteSettings({"[Settei]", "ImiHyoji=1", "BallSpeed=1"});
  TPomuranScrForm& s = Start(7);
  s.Show();
  const ScreenGeometry& g = s.Geometry();
  ASSERT_TRUE(g.stackedBars);
  size_t mostRows = 0, readingsSeen = 0;
  for (int tick = 0; tick < 4000; ++tick) {
    std::vector<const platform::LabelControl*> shown;
    size_t rows = 0;
    for (size_t i = 0; i < Controls().MeaningLabels.size(); ++i) {
      const platform::LabelControl* reading = Controls().ReadingLabels[i];
      const platform::LabelControl* meaning = Controls().MeaningLabels[i];
      if (reading->Visible()) shown.push_back(reading), ++readingsSeen;
      if (meaning->Visible()) shown.push_back(meaning);
      if (reading->Visible() || meaning->Visible()) ++rows;
    }
    mostRows = std::max(mostRows, rows);
    for (size_t a = 0; a < shown.size(); ++a) {
      const platform::LabelControl& bar = *shown[a];
      SCOPED_TRACE(testing::Message() << "tick " << tick << ": " << testing::PrintToString(bar.Caption()));
      ASSERT_FALSE(bar.Caption().empty());
      EXPECT_EQ(platform::Intersect(bar.Bounds(), g.barPanel), bar.Bounds()) << "outside the panel";
      EXPECT_FALSE(Overlap(bar.Bounds(), g.wellFrame));
      EXPECT_GE(bar.Height(), platform::WrappedTextHeight(bar.GetFont(), bar.Caption(), bar.Width()))
          << "the text is cut";
      for (size_t b = a + 1; b < shown.size(); ++b) EXPECT_FALSE(Overlap(bar.Bounds(), shown[b]->Bounds()));
    }
    if (HasFailure()) return;
    ASSERT_TRUE(Tick());
  }
  // The game put several rows' bars on the panel at once, readings among them.
  EXPECT_GE(mostRows, 3u);
  EXPECT_GT(readingsSeen, 0u);
}

}  // namespace
