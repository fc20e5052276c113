// A monitor of the desktop: where it lies on the virtual screen and its DPI. The desktop
// service lists them (Desktop::Monitors in platform/backend.h). The screen saver plays on
// the primary monitor at the primary's DPI and covers every other monitor with a window
// of its own.
#pragma once
#include "platform/base/geometry.h"

namespace platform {

struct MonitorInfo {
  Rect bounds;      // on the virtual screen; a monitor left of or above the primary has negative coordinates
  int dpi = 96;     // effective DPI: 96 at 100 %, 144 at 150 %, 192 at 200 %
  bool primary = false;
};

}  // namespace platform
