// Drawing pictures into views of a back buffer: keyed drawing by opaque runs gives the
// same pixels as the pixel-by-pixel colour-key test, for pictures placed partly outside
// the view, clips of every kind, and views that hold only a band of the form.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/pictures/bitmap.h"
#include "platform/base/colors.h"

namespace {

using platform::Bitmap;
using platform::Color;
using platform::PixelView;
using platform::Rect;

// A picture with keyed holes: whole keyed rows, keyed edges, single keyed pixels, and
// opaque pixels whose unused high byte is set (the key test looks at colour only).
Bitmap HolePicture(Color key) {
  Bitmap picture(37, 23);
  unsigned state = 12345;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      state = state * 1103515245u + 12345u;
      bool keyed = (state >> 16) % 5 < 2 || y == 4 || x == 0 || x == picture.width() - 1;
      Color opaque = 0x01000000u * ((state >> 8) & 1) | ((state >> 4) & 0xFFFFFF);
      if ((opaque & 0xFFFFFF) == key) opaque ^= 1;
      picture.Set(x, y, keyed ? key : opaque);
    }
  }
  return picture;
}

// The definition of colour-key drawing, pixel by pixel: every picture pixel inside the
// clip and the view whose colour is not the key is copied.
void DrawByKeyTest(const PixelView& dst, const Bitmap& picture, int x, int y, const Rect& clip, Color key) {
  const Rect area = Intersect(Intersect(Rect{x, y, picture.width(), picture.height()}, clip), dst.Area());
  for (int row = area.top; row < area.bottom(); ++row)
    for (int col = area.left; col < area.right(); ++col) {
      const Color p = picture.At(col - x, row - y);
      if ((p & 0xFFFFFF) != key) dst.at(col, row) = p;
    }
}

TEST(OpaqueRuns, DrawTheSamePixelsAsTheKeyTest) {
  const Color key = platform::clBlack;
  const Bitmap picture = HolePicture(key);
  const platform::OpaqueRuns runs(picture, key);
  struct Case {
    const char* name;
    Rect view;  // the part of the form the buffer holds
    int x, y;   // where the picture goes
    Rect clip;
  } cases[] = {
      {"whole picture inside", {0, 0, 60, 40}, 5, 7, {0, 0, 60, 40}},
      {"clipped inside the picture", {0, 0, 60, 40}, 5, 7, {9, 10, 13, 6}},
      {"picture beyond the top left", {0, 0, 60, 40}, -11, -9, {0, 0, 60, 40}},
      {"picture beyond the bottom right", {0, 0, 60, 40}, 40, 30, {0, 0, 60, 40}},
      {"band of the form", {0, 20, 60, 8}, 5, 12, {0, 0, 60, 40}},
      {"band, narrow clip", {10, 15, 30, 10}, 5, 12, {18, 0, 3, 40}},
      {"clip misses the picture", {0, 0, 60, 40}, 5, 7, {50, 35, 5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Color> byKey(static_cast<size_t>(c.view.width) * c.view.height, 0x123456);
    std::vector<Color> byRuns = byKey;
    PixelView keyView{byKey.data(), c.view.width, c.view.height, c.view.width, c.view.left, c.view.top};
    PixelView runsView{byRuns.data(), c.view.width, c.view.height, c.view.width, c.view.left, c.view.top};
    DrawByKeyTest(keyView, picture, c.x, c.y, c.clip, key);
    runs.Draw(runsView, picture, c.x, c.y, c.clip);
    EXPECT_EQ(byRuns, byKey);
    size_t changed = 0;
    for (Color p : byKey) changed += p != 0x123456;
    if (!Intersect(Intersect(Rect{c.x, c.y, picture.width(), picture.height()}, c.clip), c.view).empty()) {
      EXPECT_GT(changed, 0u) << "the case draws something";
    }
  }
}


// A stretched picture drawn as it is picked from its source gives the pixels of its
// stretched copy, for enlargements and reductions at uneven ratios, placements partly
// outside the view, and clips that start inside the picture (where the first column and
// row picked are not the picture's first).
TEST(DrawStretched, GivesThePixelsOfTheStretchedCopy) {
  const Bitmap picture = HolePicture(0x123456);
  struct Case {
    Rect to, clip, view;
  } cases[] = {
      {{0, 0, 100, 61}, {0, 0, 100, 61}, {0, 0, 100, 61}},      // enlarged, whole
      {{5, -7, 101, 67}, {13, 9, 40, 33}, {0, 0, 90, 50}},      // enlarged, clipped, partly outside
      {{3, 2, 19, 11}, {0, 0, 64, 64}, {0, 0, 30, 20}},         // reduced
      {{-20, 0, 333, 200}, {100, 150, 77, 50}, {90, 140, 60, 40}},  // a band of the view only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.to.left << "," << c.to.top << " " << c.to.width << "x" << c.to.height);
    std::vector<Color> expected(static_cast<size_t>(c.view.width) * c.view.height, 0xABCDEF);
    std::vector<Color> drawn = expected;
    const PixelView expectedView{expected.data(), c.view.width, c.view.height, c.view.width, c.view.left, c.view.top};
    const PixelView drawnView{drawn.data(), c.view.width, c.view.height, c.view.width, c.view.left, c.view.top};
    const Bitmap scaled = picture.Scaled(c.to.width, c.to.height);
    platform::DrawBitmap(expectedView, scaled, c.to.left, c.to.top, c.clip);
    platform::DrawStretched(drawnView, picture, c.to, c.clip);
    EXPECT_EQ(drawn, expected);
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), 0xABCDEFu), static_cast<long>(drawn.size()));  // something drawn

    // Keyed: the picture's own runs spread over the stretched columns leave out exactly
    // the pixels the stretched copy's runs leave out.
    std::vector<Color> keyedExpected(expected.size(), 0xABCDEF), keyedDrawn = keyedExpected;
    const PixelView keyedExpectedView{keyedExpected.data(), c.view.width, c.view.height, c.view.width, c.view.left, c.view.top};
    const PixelView keyedDrawnView{keyedDrawn.data(), c.view.width, c.view.height, c.view.width, c.view.left, c.view.top};
    platform::OpaqueRuns(scaled, 0x123456).Draw(keyedExpectedView, scaled, c.to.left, c.to.top, c.clip);
    platform::OpaqueRuns(picture, 0x123456).DrawStretched(keyedDrawnView, picture, c.to, c.clip);
    EXPECT_EQ(keyedDrawn, keyedExpected);
    EXPECT_NE(keyedDrawn, drawn);  // some pixels were keyed out
  }
}

// A background is kept three bytes a pixel; every way of drawing it gives the pixels of
// its four-byte twin, up to its last pixel (whose load reaches the spare byte).
TEST(ThreeBytePictures, DrawLikeTheirFourByteTwins) {
  Bitmap four = HolePicture(0x123456);
  // A key colour at the last pixel, and opaque pixels whose unused high byte is set,
  // which three bytes cannot keep: colours are compared.
  four.Set(four.width() - 1, four.height() - 1, 0x123456);
  for (int x = 0; x < four.width(); ++x) four.Set(x, 0, four.At(x, 0) & 0xFFFFFF);
  const Bitmap three = platform::WithLayout(four, platform::PixelLayout::kThreeBytes);
  ASSERT_EQ(three.layout(), platform::PixelLayout::kThreeBytes);
  ASSERT_EQ(three.data(), nullptr);
  for (int y = 0; y < four.height(); ++y)
    for (int x = 0; x < four.width(); ++x) ASSERT_EQ(three.At(x, y), four.At(x, y) & 0xFFFFFF) << x << "," << y;

  using Draw = std::function<void(const PixelView&, const Bitmap&)>;
  const platform::OpaqueRuns fourRuns(four, 0x123456), threeRuns(three, 0x123456);
  const struct {
    const char* name;
    Draw draw;
  } ways[] = {
      {"copied whole", [](const PixelView& v, const Bitmap& p) { platform::DrawBitmap(v, p, 3, 2, Rect{0, 0, 64, 40}); }},
      {"copied, clipped into a band", [](const PixelView& v, const Bitmap& p) {
         platform::DrawBitmap(PixelView{v.pixels, v.width, 10, v.stride, 0, 5}, p, -4, 1, Rect{2, 0, 30, 30});
       }},
      {"stretched", [](const PixelView& v, const Bitmap& p) {
         platform::DrawStretched(v, p, Rect{-5, 1, 70, 41}, Rect{0, 0, 64, 40});
       }},
      {"scaled copy", [](const PixelView& v, const Bitmap& p) {
         platform::DrawBitmap(v, p.Scaled(50, 31), 0, 0, Rect{0, 0, 64, 40});
       }},
      {"keyed runs", [&](const PixelView& v, const Bitmap& p) {
         (&p == &three ? threeRuns : fourRuns).Draw(v, p, 1, 1, Rect{0, 0, 64, 40});
       }},
      {"keyed runs stretched", [&](const PixelView& v, const Bitmap& p) {
         (&p == &three ? threeRuns : fourRuns).DrawStretched(v, p, Rect{-3, 2, 80, 45}, Rect{0, 0, 64, 40});
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    std::vector<Color> fromFour(64 * 40, 0xABCDEF), fromThree = fromFour;
    way.draw(PixelView{fromFour.data(), 64, 40, 64, 0, 0}, four);
    way.draw(PixelView{fromThree.data(), 64, 40, 64, 0, 0}, three);
    for (Color& c : fromFour) c &= 0xFFFFFF;
    EXPECT_EQ(fromThree, fromFour);
    EXPECT_NE(std::count(fromThree.begin(), fromThree.end(), 0xABCDEFu), static_cast<long>(fromThree.size()));
  }
}

}  // namespace
