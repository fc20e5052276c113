// Resizing a picture, with or without a transparent key colour, for drawing at another DPI.
// Each pixel of the result is the area average of the source pixels it covers, so a downscale
// stays smooth instead of dropping pixels. Key-coloured pixels never enter an average:
// a result pixel is the key only where at least half of its area was the key, and every
// other pixel is an average of real colours that is moved off the key should it land on
// it. So the key stays exact: no fringe of the key colour mixed into edges, no hole
// punched into a picture where a dark colour averages to the key.
#pragma once
#include <memory>

#include "platform/pictures/bitmap.h"

namespace platform {

Bitmap ScaleKeyedPicture(const Bitmap& source, int width, int height, Color key);
// The same for a picture without a key colour (every pixel is an average of real colours).
Bitmap ScalePicture(const Bitmap& source, int width, int height);

// A picture made at its design size and, when there is one, at twice that size, drawn at
// width x height: the design-size picture itself (shared, not copied) where it has exactly
// that size, otherwise the larger of the two area-averaged to it, so text and fine lines in
// the picture stay sharp at 150 % and 200 % instead of being blown up pixel by pixel. Null
// when there is no picture or the size is empty.
std::shared_ptr<const Bitmap> PictureAtSize(const std::shared_ptr<const Bitmap>& picture,
                                            const std::shared_ptr<const Bitmap>& doubleSize, int width, int height);

}  // namespace platform
