// Where the well, its frame and the reading and meaning bars go on a screen of a given
// size. Rows are 50 pixels; the well is as deep as the screen allows.
#pragma once
#include "platform/geometry.h"

struct ScreenGeometry {
  int screenWidth = 0, screenHeight = 0;
  int barUnit = 0;             // (W - 250) div 3: the reading bar's width
  platform::Rect readingBar;   // template of the reading bars (its top is not used)
  platform::Rect wellInside;   // Img1: the inside of the well, rows 0 .. TopRow
  platform::Rect wellFrame;    // Img2: the stone frame around it
  platform::Rect meaningBar;   // template of the meaning bars (its top is not used)
  int TopRow = 0;              // highest row inside the well; TopRow + 1 is the entry row
};

// A screen too low for two rows still gets a well of two rows (reaching above the top
// of the screen), so the fall rules always have the rows they look at.
ScreenGeometry ComputeScreenGeometry(int width, int height);
