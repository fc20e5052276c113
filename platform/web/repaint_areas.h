// The areas of a page's canvas that wait to be painted on the next animation frame, kept
// as a window's update region would be: an area inside one that already waits adds
// nothing, an area swallows the waiting ones inside it, and two areas that line up edge to
// edge (a ball's cell and the next one it falls into) become one. Each area costs the page
// a composition pass and a putImageData call, so a falling ball that marks its cell and
// the letter in it twice is painted as one area, not four.
#pragma once
#include <vector>

#include "platform/base/geometry.h"

namespace platform::web {

class RepaintAreas {
 public:
  // Beyond this many areas they are merged into their bounding box.
  static constexpr size_t kMaxAreas = 64;

  void Add(const Rect& area);
  // Replaces every waiting area with `area` (the whole canvas after a resize).
  void Reset(const Rect& area);
  // Hands over the waiting areas and forgets them.
  std::vector<Rect> Take();
  bool empty() const { return areas_.empty(); }
  const std::vector<Rect>& areas() const { return areas_; }

 private:
  std::vector<Rect> areas_;
};

}  // namespace platform::web
