// Geometry of the screen form, from the screen size and its DPI.
#include "screen/screen_geometry.h"

#include <algorithm>

int ScaleToDpi(int logical, int dpi) {
  // Rounded, not truncated: at 120 DPI a 50-pixel cell is 63 pixels, not 62, so the
  // scaled pictures lose as little as they can; negative lengths round symmetrically.
  const long long scaled = static_cast<long long>(logical) * dpi;
  const long long half = kLogicalDpi / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / kLogicalDpi : -((-scaled + half) / kLogicalDpi));
}

int ScreenGeometry::Scale(int logical) const { return ScaleToDpi(logical, dpi); }

namespace {

// The stacked layout of a narrow portrait screen: the well centred in the lower half, the
// panel of bars from below the music name down to a gap above the entry row.
void StackBars(ScreenGeometry& g, int width, int height) {
  const int side = g.Scale(15);
  const int gap = g.Scale(10);
  const int rows = std::max((height / 2 - gap) / g.cell, 2);
  g.wellInside.width = 4 * g.cell;
  g.wellInside.height = rows * g.cell;
  g.wellInside.left = (width - g.wellInside.width) / 2;
  g.wellInside.top = height - g.wellInside.height - gap;
  g.wellFrame = platform::Rect{g.wellInside.left - side, height - (rows * g.cell + gap), g.wellInside.width + 2 * side,
                               rows * g.cell + gap};
  g.TopRow = rows - 1;
  const int margin = g.Scale(8);
  const int panelTop = g.Scale(30);  // below the music name
  const int entryRowTop = g.wellInside.top - g.cell;
  g.barPanel = platform::Rect{margin, panelTop, width - 2 * margin, std::max(entryRowTop - gap - panelTop, 0)};
  g.readingBar = platform::Rect{g.barPanel.left, 0, g.barPanel.width, g.cell};
  g.meaningBar = platform::Rect{g.barPanel.left, 0, g.barPanel.width, g.cell};
  g.stackedBars = true;
}

}  // namespace

ScreenGeometry ComputeScreenGeometry(int width, int height, int dpi, bool mayStackBars) {
  ScreenGeometry g;
  g.screenWidth = width;
  g.screenHeight = height;
  g.dpi = dpi > 0 ? dpi : kLogicalDpi;
  g.cell = g.Scale(50);
  // The frame's sides and the gaps are scaled one by one, so the frame is always the
  // inside plus two equal sides, and the inside is always four whole cells wide.
  const int side = g.Scale(15);
  const int gap = g.Scale(10);
  g.barUnit = (width - g.Scale(250)) / 3;
  g.readingBar = platform::Rect{g.Scale(20), 0, g.barUnit, g.cell};
  const int rows = std::max((height - g.Scale(100)) / g.cell, 2);
  g.wellInside.left = g.readingBar.left + g.readingBar.width + gap;
  g.wellInside.height = rows * g.cell;
  g.wellInside.width = 4 * g.cell;
  g.wellInside.top = height - g.wellInside.height - gap;
  g.wellFrame.left = g.wellInside.left - side;
  g.wellFrame.height = rows * g.cell + gap;
  g.wellFrame.top = height - g.wellFrame.height;
  g.wellFrame.width = g.wellInside.width + 2 * side;
  g.meaningBar = platform::Rect{g.wellFrame.left + g.wellFrame.width, 0, 2 * g.barUnit, g.cell};
  g.TopRow = rows - 1;
  if (mayStackBars && height > width && g.barUnit < g.Scale(kLeastBarUnitBeside)) StackBars(g, width, height);
  return g;
}
