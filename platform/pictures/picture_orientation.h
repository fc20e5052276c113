// Showing a picture upright: the eight EXIF orientations (platform/exif_orientation.h) as
// turns and mirrors of a decoded picture. Decoders turn the picture after it has been
// reduced for its fit, so the turn touches only the pixels that are kept. Any decoder whose
// format records an orientation uses these, so every picture is shown the same way.
#pragma once
#include "platform/pictures/bitmap.h"
#include "platform/base/geometry.h"

namespace platform {

// Orientations 5 to 8 turn the picture a quarter: its width and height trade places.
inline bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// The fit to decode the stored picture for, so that once turned it covers `fit`: the sides
// trade places for a quarter turn.
inline Size StoredFit(Size fit, int orientation) {
  return OrientationSwapsSides(orientation) ? Size{fit.height, fit.width} : fit;
}

// `picture` (as stored, in either layout) turned and mirrored upright for `orientation`
// (1 to 8; anything else is taken as 1 and the picture comes back as it is). The result
// keeps the layout.
Bitmap Upright(Bitmap picture, int orientation);

}  // namespace platform
