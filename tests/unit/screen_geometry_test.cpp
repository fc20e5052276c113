// Geometry of the well and the bars for a table of screen sizes.
#include <gtest/gtest.h>

#include "screen/screen_geometry.h"

TEST(ScreenGeometry, TableOfScreenSizes) {
  struct Case {
    int w, h;
    platform::Rect inside, frame;
    int meaningLeft, meaningWidth, readingWidth, topRow;
  } cases[] = {
      {1024, 768, {288, 108, 200, 650}, {273, 108, 230, 660}, 503, 516, 258, 12},
      {800, 600, {213, 90, 200, 500}, {198, 90, 230, 510}, 428, 366, 183, 9},
      {1920, 1080, {586, 120, 200, 950}, {571, 120, 230, 960}, 801, 1112, 556, 18},
      {1280, 1024, {373, 114, 200, 900}, {358, 114, 230, 910}, 588, 686, 343, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    ScreenGeometry g = ComputeScreenGeometry(c.w, c.h);
    EXPECT_EQ(g.wellInside, c.inside);
    EXPECT_EQ(g.wellFrame, c.frame);
    EXPECT_EQ(g.meaningBar.left, c.meaningLeft);
    EXPECT_EQ(g.meaningBar.width, c.meaningWidth);
    EXPECT_EQ(g.readingBar.left, 20);
    EXPECT_EQ(g.readingBar.width, c.readingWidth);
    EXPECT_EQ(g.TopRow, c.topRow);
    // The frame's bottom touches the screen's bottom; the inside ends 10 pixels above it.
    EXPECT_EQ(g.wellFrame.bottom(), c.h);
    EXPECT_EQ(g.wellInside.bottom(), c.h - 10);
  }
}

TEST(ScreenGeometry, ScreensTooLowForTheWellStillGetTwoRows) {
  for (int h : {0, 99, 150, 199}) {
    ScreenGeometry g = ComputeScreenGeometry(640, h);
    EXPECT_EQ(g.TopRow, 1) << h;
    EXPECT_EQ(g.wellInside.height, 100) << h;
    EXPECT_EQ(g.wellFrame.bottom(), h) << h;
  }
  EXPECT_EQ(ComputeScreenGeometry(640, 200).TopRow, 1);
  EXPECT_EQ(ComputeScreenGeometry(640, 250).TopRow, 2);
}

// The same layout at 125 %, 150 % and 200 %: every length is the logical one times
// DPI / 96, rounded, and the rows are counted in cells of the larger size.
TEST(ScreenGeometry, TableOfSizesAndDpis) {
  struct Case {
    int w, h, dpi;
    int cell;
    platform::Rect inside, frame;
    int readingLeft, readingWidth, meaningLeft, meaningWidth, topRow;
  } cases[] = {
      {1024, 768, 96, 50, {288, 108, 200, 650}, {273, 108, 230, 660}, 20, 258, 503, 516, 12},
      {1920, 1080, 120, 63, {573, 122, 252, 945}, {554, 122, 290, 958}, 25, 535, 844, 1070, 14},
      {2880, 1620, 144, 75, {880, 180, 300, 1425}, {857, 180, 346, 1440}, 30, 835, 1203, 1670, 18},
      {3840, 2160, 192, 100, {1173, 240, 400, 1900}, {1143, 240, 460, 1920}, 40, 1113, 1603, 2226, 18},
      {2560, 1440, 192, 100, {746, 220, 400, 1200}, {716, 220, 460, 1220}, 40, 686, 1176, 1372, 11},
      {1366, 768, 144, 75, {375, 153, 300, 600}, {352, 153, 346, 615}, 30, 330, 698, 660, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.dpi);
    const ScreenGeometry g = ComputeScreenGeometry(c.w, c.h, c.dpi);
    EXPECT_EQ(g.cell, c.cell);
    EXPECT_EQ(g.wellInside, c.inside);
    EXPECT_EQ(g.wellFrame, c.frame);
    EXPECT_EQ(g.readingBar, (platform::Rect{c.readingLeft, 0, c.readingWidth, c.cell}));
    EXPECT_EQ(g.meaningBar, (platform::Rect{c.meaningLeft, 0, c.meaningWidth, c.cell}));
    EXPECT_EQ(g.TopRow, c.topRow);
    // The frame stands on the screen's bottom, the well is four cells wide and TopRow + 1
    // cells deep, the bars meet the frame, and the entry row above the well is on screen.
    EXPECT_EQ(g.wellFrame.bottom(), c.h);
    EXPECT_EQ(g.wellInside.width, 4 * g.cell);
    EXPECT_EQ(g.wellInside.height, (g.TopRow + 1) * g.cell);
    EXPECT_EQ(g.wellFrame.left + g.wellFrame.width - g.wellInside.right(), g.wellInside.left - g.wellFrame.left);
    EXPECT_EQ(g.meaningBar.left, g.wellFrame.right());
    EXPECT_GE(g.wellInside.top - g.cell, 0);
  }
}

TEST(ScreenGeometry, NinetySixDpiIsTheUnscaledLayoutAndNonsenseDpiCountsAsNinetySix) {
  for (int dpi : {96, 0, -120}) {
    const ScreenGeometry g = ComputeScreenGeometry(1280, 1024, dpi);
    const ScreenGeometry plain = ComputeScreenGeometry(1280, 1024);
    EXPECT_EQ(g.dpi, 96) << dpi;
    EXPECT_EQ(g.wellInside, plain.wellInside) << dpi;
    EXPECT_EQ(g.wellFrame, plain.wellFrame) << dpi;
    EXPECT_EQ(g.cell, 50) << dpi;
  }
}

TEST(ScreenGeometry, ScalingRoundsHalvesUp) {
  const struct {
    int logical, dpi, pixels;
  } cases[] = {{50, 120, 63}, {15, 120, 19}, {10, 120, 13}, {15, 144, 23}, {28, 144, 42}, {6, 120, 8},
               {3, 144, 5},   {50, 96, 50},  {1, 72, 1},    {-10, 120, -13}};
  for (const auto& c : cases) EXPECT_EQ(ScaleToDpi(c.logical, c.dpi), c.pixels) << c.logical << " at " << c.dpi;
}
