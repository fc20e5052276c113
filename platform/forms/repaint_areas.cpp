// The waiting areas of a page's canvas. See repaint_areas.h.
#include "platform/forms/repaint_areas.h"

#include <algorithm>

namespace platform {
namespace {

// Whether a and b together are exactly their bounding box: equal columns touching or
// overlapping from above, or equal rows touching or overlapping from the side. Painting
// the box then paints no pixel that neither asked for.
bool FormsBox(const Rect& a, const Rect& b) {
  if (a.left == b.left && a.width == b.width) return a.top <= b.bottom() && b.top <= a.bottom();
  if (a.top == b.top && a.height == b.height) return a.left <= b.right() && b.left <= a.right();
  return false;
}

}  // namespace

void RepaintAreas::Add(const Rect& given) {
  if (given.empty()) return;
  Rect area = given;
  for (const Rect& r : areas_)
    if (Encloses(r, area)) return;
  // Swallowing or joining waiting areas makes a larger one, which may in turn swallow or
  // join others: repeat until nothing changes.
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < areas_.size();) {
      if (Encloses(area, areas_[i])) {
        areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (FormsBox(area, areas_[i])) {
        area = Union(area, areas_[i]);
        areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(i));
        grew = true;
      } else {
        ++i;
      }
    }
  }
  areas_.push_back(area);
  if (areas_.size() > kMaxAreas) {
    Rect all;
    for (const Rect& r : areas_) all = Union(all, r);
    areas_ = {all};
  }
}

void RepaintAreas::Reset(const Rect& area) {
  areas_.clear();
  if (!area.empty()) areas_.push_back(area);
}

std::vector<Rect> RepaintAreas::Take() {
  std::vector<Rect> taken;
  taken.swap(areas_);
  return taken;
}

}  // namespace platform
