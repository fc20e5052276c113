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
