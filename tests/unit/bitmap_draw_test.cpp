// Drawing pictures into views of a back buffer: keyed drawing by opaque runs gives the
// same pixels as the pixel-by-pixel colour-key test, for pictures placed partly outside
// the view, clips of every kind, and views that hold only a band of the form.
#include <gtest/gtest.h>

#include <vector>

#include "platform/bitmap.h"
#include "platform/colors.h"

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

}  // namespace
