// The monitors of the X screen, from RandR's monitor list (1.5), else Xinerama's screens,
// else the whole screen as one; the primary first. Xephyr and some servers with several
// heads report them through Xinerama only.
#pragma once
#include <vector>

#include "platform/linux/x_display.h"
#include "platform/system/monitors.h"

namespace platform::x11 {

// In root-window coordinates, the primary first, each at the desktop's DPI.
std::vector<MonitorInfo> ScreenMonitors();
// Whether the centre of `window` lies on the primary monitor (the root window always does:
// it is the whole screen). A window whose centre lies on no monitor counts as on the primary.
bool WindowOnPrimary(Window window);

}  // namespace platform::x11
