// A caption's coverage image from its drawings over black and over white: the coverage
// each channel had, the colour it carried, and the ink cut to what the glyphs touched.
#include <gtest/gtest.h>

#include <vector>

#include "platform/text/text_image.h"

using platform::Color;
using platform::TextImageFromDrawings;

namespace {

// A box drawn with a glyph of colour `colour` and coverage `alpha` (0..255, all channels)
// at the given pixels; `stride` may be wider than the box.
struct Drawings {
  std::vector<Color> black, white;
  Drawings(int width, int height, int stride) : black(stride * height, 0), white(stride * height, 0xFFFFFF) {}
  void Ink(int x, int y, int stride, Color colour, int alpha) {
    Color b = 0, w = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int c = (colour >> shift) & 0xFF;
      b |= static_cast<Color>(c * alpha / 255) << shift;
      w |= static_cast<Color>(255 - alpha + c * alpha / 255) << shift;
    }
    black[y * stride + x] = b;
    white[y * stride + x] = w;
  }
};

TEST(TextImageFromDrawings, CoverageColourAndInkOfTheTouchedPixels) {
  const int width = 6, height = 4, stride = 8;
  Drawings d(width, height, stride);
  d.Ink(2, 1, stride, 0xFF0000, 255);  // full red
  d.Ink(4, 2, stride, 0x00FF00, 128);  // half green
  // Beyond the box's width (in the stride's margin) nothing is read.
  d.black[0 * stride + 7] = 0x123456;
  const auto image = TextImageFromDrawings(width, height, d.black.data(), d.white.data(), stride);
  EXPECT_EQ(image.ink, (platform::Rect{2, 1, 3, 2}));
  ASSERT_EQ(image.coverage.size(), 6u);
  ASSERT_EQ(image.overBlack.size(), 6u);
  EXPECT_EQ(image.coverage[0], 0xFFFFFFu);
  EXPECT_EQ(image.overBlack[0], 0xFF0000u);
  EXPECT_EQ(image.coverage[5], 0x808080u);
  EXPECT_EQ(image.overBlack[5], 0x008000u);
  EXPECT_EQ(image.coverage[1], 0u);  // untouched pixels inside the ink stay transparent
}

TEST(TextImageFromDrawings, NothingDrawnOrAnEmptyBoxHasNoInk) {
  Drawings d(3, 3, 3);
  EXPECT_TRUE(TextImageFromDrawings(3, 3, d.black.data(), d.white.data(), 3).ink.empty());
  EXPECT_TRUE(TextImageFromDrawings(3, 3, d.black.data(), d.white.data(), 3).coverage.empty());
  EXPECT_TRUE(TextImageFromDrawings(0, 3, d.black.data(), d.white.data(), 3).ink.empty());
}

}  // namespace
