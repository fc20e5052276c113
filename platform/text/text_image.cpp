// A caption's coverage image from its two drawings, for backends whose text drawing has no
// alpha of its own (canvas text, GDI).
#include "platform/text/text_image.h"

#include <algorithm>

namespace platform {

TextImage TextImageFromDrawings(int width, int height, const Color* overBlack, const Color* overWhite,
                                size_t stride) {
  TextImage image;
  if (width <= 0 || height <= 0) return image;
  auto coverageAt = [&](int x, int y) {
    const size_t i = static_cast<size_t>(y) * stride + x;
    Color a = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int white = (overWhite[i] >> shift) & 0xFF, black = (overBlack[i] >> shift) & 0xFF;
      const int c = 255 - (white - black);
      a |= static_cast<Color>(c < 0 ? 0 : c > 255 ? 255 : c) << shift;
    }
    return a;
  };
  int left = width, top = height, right = 0, bottom = 0;  // the ink's bounds
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (coverageAt(x, y) != 0) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
  if (left >= right) return image;  // no pixel is touched
  image.ink = Rect{left, top, right - left, bottom - top};
  image.coverage.reserve(static_cast<size_t>(image.ink.width) * image.ink.height);
  image.overBlack.reserve(image.coverage.capacity());
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      image.coverage.push_back(coverageAt(x, y));
      image.overBlack.push_back(overBlack[static_cast<size_t>(y) * stride + x] & 0xFFFFFF);
    }
  return image;
}

}  // namespace platform
