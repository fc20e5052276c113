// The areas of a window that wait to be painted on its next frame, for a backend that keeps
// its own list rather than the system's update region (the page's canvas, an X11 window),
// kept as an update region would be: an area inside one that already waits adds nothing, an
// area swallows the waiting ones inside it, and two areas that line up edge to edge (a
// ball's cell and the next one it falls into) become one. Each area costs the backend a
// composition pass and one copy to the screen, so a falling ball that marks its cell and
// the letter in it twice is painted as one area, not four.
#pragma once
#include <vector>

#include "platform/base/geometry.h"

namespace platform {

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

}  // namespace platform
