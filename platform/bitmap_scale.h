// Resizing a picture that has a transparent key colour, for drawing at another DPI. Each
// pixel of the result is the area average of the source pixels it covers, so a downscale
// stays smooth instead of dropping pixels. Key-coloured pixels never enter an average:
// a result pixel is the key only where at least half of its area was the key, and every
// other pixel is an average of real colours that is moved off the key should it land on
// it. So the key stays exact: no fringe of the key colour mixed into edges, no hole
// punched into a picture where a dark colour averages to the key.
#pragma once
#include "platform/bitmap.h"

namespace platform {

Bitmap ScaleKeyedPicture(const Bitmap& source, int width, int height, Color key);

}  // namespace platform
