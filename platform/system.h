// Services of the desktop the screen saver runs on: the primary screen, the clock used for
// seeding, and other programs' windows (the preview host). The cursor, the monitors and
// the folders are the desktop service's (platform/backend.h).
#pragma once
#include <cstdint>

#include "platform/geometry.h"

namespace platform {

Size PrimaryScreenSize();
// Milliseconds from some fixed point; used to seed the random generator from the clock.
uint64_t ClockMilliseconds();

// Other programs' windows, by native handle.
bool WindowExists(uintptr_t window);
void ShowNativeWindow(uintptr_t window);
// The window's rectangle in screen coordinates (GetWindowRect).
Rect NativeWindowRect(uintptr_t window);

}  // namespace platform
