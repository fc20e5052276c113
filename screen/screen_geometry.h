// Where the well, its frame and the reading and meaning bars go on a screen of a given
// size and DPI. Every figure is a length in logical units (96 per inch) turned into
// pixels by DPI / 96, so at 96 DPI rows are 50 pixels and the layout is the classic one;
// at higher DPI the same layout is drawn larger and the well is as deep as the screen
// allows in rows of the larger cell.
//
// A portrait screen so narrow that the bars beside the well cannot hold their texts (a
// phone held upright) may stack them instead, where a front end allows it: the well,
// centred, takes the lower half of the screen, and the bars of the rows in play are laid
// one under another across the screen above it, as wide as the screen, as high as their
// texts need (see screen/stacked_bars.cpp). Every other screen keeps the layout above.
#pragma once
#include "platform/base/geometry.h"

constexpr int kLogicalDpi = 96;

struct ScreenGeometry {
  int screenWidth = 0, screenHeight = 0;
  int dpi = kLogicalDpi;
  int cell = 50;               // side of one row and column of the well, in pixels
  int barUnit = 0;             // (W - 250) div 3: the reading bar's width
  platform::Rect readingBar;   // template of the reading bars (its top is not used)
  platform::Rect wellInside;   // Img1: the inside of the well, rows 0 .. TopRow
  platform::Rect wellFrame;    // Img2: the stone frame around it
  platform::Rect meaningBar;   // template of the meaning bars (its top is not used)
  int TopRow = 0;              // highest row inside the well; TopRow + 1 is the entry row
  bool stackedBars = false;    // the bars are stacked in barPanel, not beside their rows
  platform::Rect barPanel;     // with stackedBars: where the bars are stacked

  // A logical length in pixels at this DPI, rounded to the nearest pixel.
  int Scale(int logical) const;
  // Whether pictures are drawn at their own size (96 DPI).
  bool Unscaled() const { return dpi == kLogicalDpi; }
};

// A logical length in pixels at `dpi`, rounded to the nearest pixel (halves up).
int ScaleToDpi(int logical, int dpi);

// Below this reading-bar width (R, logical pixels) the meaning bar, 2 R wide, cannot hold
// the longest built-in meaning (38 characters) in its two lines of the 20-pixel font.
constexpr int kLeastBarUnitBeside = 190;

// A screen too low for two rows still gets a well of two rows (reaching above the top
// of the screen), so the fall rules always have the rows they look at. A DPI that is not
// positive counts as 96. With `mayStackBars` a portrait screen whose bar unit is below
// kLeastBarUnitBeside gets the stacked layout.
ScreenGeometry ComputeScreenGeometry(int width, int height, int dpi = kLogicalDpi, bool mayStackBars = false);
