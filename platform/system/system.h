// Services of the desktop the screen saver runs on: the primary screen, the clock used for
// seeding, and whether another program's window (the preview host) still exists. The
// cursor, the monitors and the folders are the desktop service's (platform/backend.h).
#pragma once
#include <cstdint>

#include "platform/base/geometry.h"

namespace platform {

Size PrimaryScreenSize();
// Milliseconds from some fixed point; used to seed the random generator from the clock.
uint64_t ClockMilliseconds();

// Whether another program's window, by native handle, still exists.
bool WindowExists(uintptr_t window);

}  // namespace platform
