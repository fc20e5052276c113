// The monitors of the desktop: where each one lies on the virtual screen and its DPI.
// The screen saver plays on the primary monitor at the primary's DPI and covers every
// other monitor with a window of its own.
#pragma once
#include <vector>

#include "platform/geometry.h"

namespace platform {

struct MonitorInfo {
  Rect bounds;      // on the virtual screen; a monitor left of or above the primary has negative coordinates
  int dpi = 96;     // effective DPI: 96 at 100 %, 144 at 150 %, 192 at 200 %
  bool primary = false;
};

// Every monitor, the primary first. Never empty: when the system lists none, the primary
// screen alone is reported.
std::vector<MonitorInfo> ListMonitors();

}  // namespace platform
