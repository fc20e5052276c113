// Services of the desktop the screen saver runs on, made by the core from the backend's
// (platform/backend.h): the primary screen and the clock used for seeding. The cursor, the
// monitors and the folders are the desktop service's; WindowExists is the backend's.
#pragma once
#include <cstdint>

#include "platform/backend.h"
#include "platform/base/geometry.h"

namespace platform {

// The primary monitor's size: the first of Desktop::Monitors.
Size PrimaryScreenSize();
// Milliseconds from some fixed point, the event port's clock; used to seed the random
// generator from the clock.
uint64_t ClockMilliseconds();

}  // namespace platform
