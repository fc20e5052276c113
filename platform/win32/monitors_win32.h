// The monitors of the desktop on Win32 (the desktop service's list).
#pragma once
#include <vector>

#include "platform/system/monitors.h"

namespace platform {

// Every monitor, the primary first. Never empty: when the system lists none, the primary
// screen alone is reported.
std::vector<MonitorInfo> EnumerateMonitors();

}  // namespace platform
