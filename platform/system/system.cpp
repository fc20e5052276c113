// The primary screen and the clock, from the backend's desktop service and event port.
#include "platform/system/system.h"

namespace platform {

Size PrimaryScreenSize() {
  const Rect bounds = DesktopServices().Monitors().front().bounds;
  return Size{bounds.width, bounds.height};
}

uint64_t ClockMilliseconds() { return Events().NowMs(); }

}  // namespace platform
