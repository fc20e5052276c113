// The page's waiting areas: what is added is still covered afterwards, and redundant or
// edge-to-edge areas are painted as fewer areas without painting pixels nobody asked for.
#include <gtest/gtest.h>

#include "platform/forms/repaint_areas.h"

using platform::Rect;
using platform::RepaintAreas;

namespace {

// One single area has to contain the point; a pixel is not pieced together from several.
bool Covered(const RepaintAreas& areas, int x, int y) {
  for (const Rect& r : areas.areas())
    if (r.contains(x, y)) return true;
  return false;
}

}  // namespace

TEST(RepaintAreas, MergesOnlyWhatAddsNoPixels) {
  struct Case {
    const char* what;
    std::vector<Rect> added;
    std::vector<Rect> expected;
  } cases[] = {
      {"a letter inside its ball", {{636, 770, 50, 50}, {642, 780, 38, 33}}, {{636, 770, 50, 50}}},
      {"a ball over its letter", {{642, 780, 38, 33}, {636, 770, 50, 50}}, {{636, 770, 50, 50}}},
      {"a ball falling into the next cell", {{636, 770, 50, 50}, {636, 820, 50, 50}}, {{636, 770, 50, 100}}},
      {"side by side", {{0, 0, 10, 5}, {10, 0, 20, 5}}, {{0, 0, 30, 5}}},
      {"overlapping in one column", {{0, 0, 10, 10}, {0, 5, 10, 10}}, {{0, 0, 10, 15}}},
      {"apart in one column", {{0, 0, 10, 10}, {0, 11, 10, 10}}, {{0, 0, 10, 10}, {0, 11, 10, 10}}},
      {"touching at a corner", {{0, 0, 10, 10}, {10, 10, 10, 10}}, {{0, 0, 10, 10}, {10, 10, 10, 10}}},
      {"columns of other widths", {{0, 0, 10, 10}, {0, 10, 12, 10}}, {{0, 0, 10, 10}, {0, 10, 12, 10}}},
      // The join of the first two then lines up with the third.
      {"a chain", {{0, 0, 10, 10}, {0, 20, 10, 10}, {0, 10, 10, 10}}, {{0, 0, 10, 30}}},
      {"empty areas", {{0, 0, 0, 10}, {5, 5, 10, 0}}, {}},
  };
  for (const Case& c : cases) {
    // Every case fails at the same EXPECT_EQ, so the label tells which row it was.
    SCOPED_TRACE(c.what);
    RepaintAreas areas;
    for (const Rect& r : c.added) areas.Add(r);
    // Vector equality also compares order, so areas that stay separate must come out in the order
    // listed.
    EXPECT_EQ(areas.areas(), c.expected);
  }
}

TEST(RepaintAreas, EveryAddedPixelStaysCoveredAndTakeEmpties) {
  // A pseudo-random stream of small areas, as balls and labels make them.
  RepaintAreas areas;
  std::vector<Rect> added;
  unsigned seed = 12345;
  // Returns 0 to n - 1. The fixed seed and wrapping unsigned arithmetic repeat the same stream on
  // every run; the shift drops the low bits, which cycle quickly in such a generator.
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  for (int i = 0; i < 40; ++i) {
    // Braces evaluate the four draws left to right. Left and top are 0 to 70 and sizes 10 to 30,
    // all multiples of ten, so overlaps and shared edges are common.
    const Rect r{next(8) * 10, next(8) * 10, 10 + next(3) * 10, 10 + next(3) * 10};
    areas.Add(r);
    added.push_back(r);
  }
  ASSERT_LE(areas.areas().size(), RepaintAreas::kMaxAreas);
  // Checked after all the adds, so an early area lost in a later merge is noticed. This must
  // precede Take(), which empties the list.
  for (const Rect& r : added)
    for (int y = r.top; y < r.bottom(); ++y)
      for (int x = r.left; x < r.right(); ++x) ASSERT_TRUE(Covered(areas, x, y)) << x << "," << y;
  const std::vector<Rect> taken = areas.Take();
  EXPECT_FALSE(taken.empty());
  EXPECT_TRUE(areas.empty());
}

TEST(RepaintAreas, ManyScatteredAreasBecomeTheirBoundingBox) {
  RepaintAreas areas;
  // The <= adds one area more than kMaxAreas. Each is 5 wide at steps of 20, leaving 15 empty
  // columns between neighbours, so none touch.
  for (int i = 0; i <= static_cast<int>(RepaintAreas::kMaxAreas); ++i) areas.Add(Rect{i * 20, i * 3, 5, 5});
  ASSERT_EQ(areas.areas().size(), 1u);
  const int n = static_cast<int>(RepaintAreas::kMaxAreas);
  // The last area starts at n * 20, n * 3 and adds its size of 5. The parentheses keep the macro
  // from splitting at the commas.
  EXPECT_EQ(areas.areas()[0], (Rect{0, 0, n * 20 + 5, n * 3 + 5}));
  // Reset replaces the bounding box instead of joining it.
  areas.Reset(Rect{0, 0, 100, 50});
  EXPECT_EQ(areas.areas(), (std::vector<Rect>{{0, 0, 100, 50}}));
}
