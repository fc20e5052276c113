// Resizing keyed pictures by area average: exact averages at uneven ratios, the key kept
// exact (never blended into an edge, never produced by an average of real colours), and
// the same picture back at its own size.
#include <gtest/gtest.h>

#include "platform/pictures/bitmap.h"
#include "platform/pictures/bitmap_scale.h"

namespace {

using platform::Bitmap;
using platform::Color;
using platform::Rgb;

constexpr Color kKey = platform::clBlack;

Bitmap Row(std::initializer_list<Color> colours) {
  Bitmap b(static_cast<int>(colours.size()), 1);
  int x = 0;
  for (Color c : colours) b.Set(x++, 0, c);
  return b;
}

TEST(ScaleKeyedPicture, AveragesByCoveredAreaAtUnevenRatios) {
  // Three pixels into two: each result pixel covers one and a half source pixels.
  const Bitmap out = platform::ScaleKeyedPicture(Row({Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)}), 2, 1, kKey);
  ASSERT_EQ(out.width(), 2);
  EXPECT_EQ(out.At(0, 0), Rgb(170, 85, 0));
  EXPECT_EQ(out.At(1, 0), Rgb(0, 85, 170));
  // Two into one, vertically.
  Bitmap column(1, 2);
  column.Set(0, 0, Rgb(100, 100, 100));
  column.Set(0, 1, Rgb(200, 50, 0));
  EXPECT_EQ(platform::ScaleKeyedPicture(column, 1, 1, kKey).At(0, 0), Rgb(150, 75, 50));
  // Upscaling repeats pixels.
  const Bitmap up = platform::ScaleKeyedPicture(Row({Rgb(1, 2, 3), Rgb(4, 5, 6)}), 4, 2, kKey);
  EXPECT_EQ(up.At(1, 1), Rgb(1, 2, 3));
  EXPECT_EQ(up.At(2, 0), Rgb(4, 5, 6));
}

TEST(ScaleKeyedPicture, KeyNeverBlendsIntoEdges) {
  // A red disc on the key at 100 x 100, as the double-size ball pictures are, taken to the
  // cell sizes of 125 %, 150 % and 75 %: every pixel is either the key or pure red, so no
  // dark fringe of the key appears around the disc, and the disc keeps its area.
  Bitmap disc(100, 100, kKey);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if ((x - 49.5) * (x - 49.5) + (y - 49.5) * (y - 49.5) <= 48.0 * 48.0) disc.Set(x, y, Rgb(230, 20, 20));
  for (int size : {63, 75, 37}) {
    SCOPED_TRACE(size);
    const Bitmap out = platform::ScaleKeyedPicture(disc, size, size, kKey);
    int red = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Color c = out.At(x, y);
        ASSERT_TRUE(c == kKey || c == Rgb(230, 20, 20)) << x << "," << y << ": " << std::hex << c;
        red += c != kKey;
      }
    EXPECT_EQ(out.At(0, 0), kKey);
    const double expected = 3.14159 * 48.0 * 48.0 * size * size / (100.0 * 100.0);
    EXPECT_NEAR(red, expected, expected * 0.05);
  }
}

TEST(ScaleKeyedPicture, HalfKeyedAreaIsKeyAndAveragesAreMovedOffTheKey) {
  const Color red = Rgb(200, 0, 0);
  EXPECT_EQ(platform::ScaleKeyedPicture(Row({red, kKey}), 1, 1, kKey).At(0, 0), kKey);
  EXPECT_EQ(platform::ScaleKeyedPicture(Row({red, kKey, kKey}), 1, 1, kKey).At(0, 0), kKey);
  EXPECT_EQ(platform::ScaleKeyedPicture(Row({red, red, kKey}), 1, 1, kKey).At(0, 0), red);
  // Two real colours whose average is exactly the key colour.
  const Color grey = Rgb(10, 10, 10);
  const Color out = platform::ScaleKeyedPicture(Row({Rgb(9, 10, 10), Rgb(11, 10, 10)}), 1, 1, grey).At(0, 0);
  EXPECT_NE(out, grey);
  EXPECT_EQ(out, Rgb(10, 10, 11));
}

TEST(ScaleKeyedPicture, OwnSizeIsUnchangedAndEmptySizesGiveNothing) {
  Bitmap b(3, 2, Rgb(5, 6, 7));
  b.Set(1, 1, kKey);
  b.Set(2, 0, Rgb(1, 1, 1));
  const Bitmap same = platform::ScaleKeyedPicture(b, 3, 2, kKey);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(same.At(x, y), b.At(x, y));
  EXPECT_TRUE(platform::ScaleKeyedPicture(b, 0, 5, kKey).empty());
  EXPECT_TRUE(platform::ScaleKeyedPicture(Bitmap(), 5, 5, kKey).empty());
}

}  // namespace
