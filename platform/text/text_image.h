// A caption rasterised once, kept as pixels and blended over whatever lies below it at
// each repaint. Backends rasterise (GDI on Windows, fixed cells headless); the core keeps
// the images and blends them.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/base/colors.h"
#include "platform/base/geometry.h"

namespace platform {

// A caption drawn in its box: per pixel the coverage of each colour channel (0 .. 255) and
// the text colour times that coverage, found by drawing the caption once over black and
// once over white. Only the part of the box the glyphs touch is kept (`ink`, relative to
// the box, rows `ink.width` long): a meaning bar's box is mostly empty, and its pixels
// would otherwise cost memory and a test each at every repaint.
struct TextImage {
  Rect ink;
  std::vector<Color> coverage;
  std::vector<Color> overBlack;
  size_t Bytes() const { return (coverage.size() + overBlack.size()) * sizeof(Color); }
};

// The image of a caption drawn into a `width` x `height` box twice, once over black and once
// over white (rows `stride` pixels apart, 0x00RRGGBB): per channel the coverage is 255 minus
// the difference of the two, and the ink is the smallest rectangle of non-zero coverage.
TextImage TextImageFromDrawings(int width, int height, const Color* overBlack, const Color* overWhite,
                                size_t stride);

// dst * (1 - a) + colour, channel by channel (colour already carries its coverage).
inline Color BlendOver(Color dst, Color a, Color colour) {
  Color out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned coverage = (a >> shift) & 0xFF, d = (dst >> shift) & 0xFF, c = (colour >> shift) & 0xFF;
    unsigned v = (d * (255 - coverage) + 127) / 255 + c;
    out |= (v > 255 ? 255u : v) << shift;
  }
  return out;
}

}  // namespace platform
