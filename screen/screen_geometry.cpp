// Geometry of the screen form, from the screen size alone.
#include "screen/screen_geometry.h"

#include <algorithm>

ScreenGeometry ComputeScreenGeometry(int width, int height) {
  ScreenGeometry g;
  g.screenWidth = width;
  g.screenHeight = height;
  g.barUnit = (width - 250) / 3;
  g.readingBar = platform::Rect{20, 0, g.barUnit, 50};
  const int rows = std::max((height - 100) / 50, 2);
  g.wellInside.left = g.readingBar.left + g.readingBar.width + 10;
  g.wellInside.height = rows * 50;
  g.wellInside.width = 200;
  g.wellInside.top = height - g.wellInside.height - 10;
  g.wellFrame.left = g.wellInside.left - 15;
  g.wellFrame.height = rows * 50 + 10;
  g.wellFrame.top = height - g.wellFrame.height;
  g.wellFrame.width = 230;
  g.meaningBar = platform::Rect{g.wellFrame.left + g.wellFrame.width, 0, 2 * g.barUnit, 50};
  g.TopRow = rows - 1;
  return g;
}
