// Rectangles and points in window pixels, left/top/width/height as the forms use them.
#pragma once
#include <algorithm>

namespace platform {

// Half-open on both axes: right() and bottom() lie one past the last pixel. With left 10 and width
// 5 the columns are 10 to 14 and right() is 15, so rectangles placed edge to edge share no pixel.
struct Rect {
  int left = 0, top = 0, width = 0, height = 0;

  int right() const { return left + width; }
  int bottom() const { return top + height; }
  bool empty() const { return width <= 0 || height <= 0; }
  bool contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && width == o.width && height == o.height;
  }
  bool operator!=(const Rect& o) const { return !(*this == o); }
};

// Rectangles that are apart or only touch give the all-zero Rect, so test the result with empty()
// and don't rely on its position.
inline Rect Intersect(const Rect& a, const Rect& b) {
  int l = std::max(a.left, b.left), t = std::max(a.top, b.top);
  int r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
  if (r <= l || btm <= t) return Rect{};
  return Rect{l, t, r - l, btm - t};
}

// Whether every point of inner lies in outer (an empty inner lies anywhere).
inline bool Encloses(const Rect& outer, const Rect& inner) {
  return inner.empty() || (inner.left >= outer.left && inner.top >= outer.top && inner.right() <= outer.right() &&
                           inner.bottom() <= outer.bottom());
}

// An empty operand is skipped, since its corner would otherwise stretch the result: Rect{} with
// {50, 50, 10, 10} stays {50, 50, 10, 10} instead of becoming {0, 0, 60, 60}.
inline Rect Union(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  int l = std::min(a.left, b.left), t = std::min(a.top, b.top);
  int r = std::max(a.right(), b.right()), btm = std::max(a.bottom(), b.bottom());
  return Rect{l, t, r - l, btm - t};
}

struct Size {
  int width = 0, height = 0;
};

}  // namespace platform
