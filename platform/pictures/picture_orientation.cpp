// Turning a decoded picture upright. Each row of the result is read from the stored
// picture along a straight line (a row or a column, either way), so one loop with a start
// and a step per row serves all eight orientations and both pixel layouts.
#include "platform/pictures/picture_orientation.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace platform {
namespace {

uint8_t* FirstByte(Bitmap& picture) {
  return picture.layout() == PixelLayout::kThreeBytes ? picture.ThreeByteRow(0)
                                                      : reinterpret_cast<uint8_t*>(picture.data());
}

// Where row `y` of the upright picture starts in the stored one, and the step between its
// pixels, both in stored pixels. The stored picture is w x h; (sx, sy) is the stored pixel
// shown at (x, y):
//   2: (w-1-x, y)  3: (w-1-x, h-1-y)  4: (x, h-1-y)
//   5: (y, x)      6: (y, h-1-x)      7: (w-1-y, h-1-x)  8: (w-1-y, x)
struct RowLine {
  ptrdiff_t start, step;
};
RowLine LineOfRow(int orientation, ptrdiff_t w, ptrdiff_t h, ptrdiff_t y) {
  switch (orientation) {
    case 2: return {y * w + (w - 1), -1};
    case 3: return {(h - 1 - y) * w + (w - 1), -1};
    case 4: return {(h - 1 - y) * w, 1};
    case 5: return {y, w};
    case 6: return {(h - 1) * w + y, -w};
    case 7: return {(h - 1) * w + (w - 1 - y), -w};
    default: return {w - 1 - y, w};  // 8
  }
}

template <size_t kBytes>
void CopyLines(const uint8_t* from, uint8_t* to, int orientation, ptrdiff_t w, ptrdiff_t h, ptrdiff_t outWidth,
               ptrdiff_t outHeight) {
  for (ptrdiff_t y = 0; y < outHeight; ++y) {
    const RowLine line = LineOfRow(orientation, w, h, y);
    const uint8_t* src = from + line.start * static_cast<ptrdiff_t>(kBytes);
    const ptrdiff_t step = line.step * static_cast<ptrdiff_t>(kBytes);
    uint8_t* dst = to + y * outWidth * static_cast<ptrdiff_t>(kBytes);
    for (ptrdiff_t x = 0; x < outWidth; ++x, src += step, dst += kBytes) std::memcpy(dst, src, kBytes);
  }
}

}  // namespace

Bitmap Upright(Bitmap picture, int orientation) {
  if (orientation < 2 || orientation > 8 || picture.empty()) return picture;
  const int w = picture.width(), h = picture.height();
  const bool swap = OrientationSwapsSides(orientation);
  const int outWidth = swap ? h : w, outHeight = swap ? w : h;
  Bitmap upright(outWidth, outHeight, UninitializedPixels{}, picture.layout());
  const uint8_t* from = FirstByte(picture);
  uint8_t* to = FirstByte(upright);
  if (picture.layout() == PixelLayout::kThreeBytes) {
    CopyLines<3>(from, to, orientation, w, h, outWidth, outHeight);
  } else {
    CopyLines<4>(from, to, orientation, w, h, outWidth, outHeight);
  }
  return upright;
}

}  // namespace platform
