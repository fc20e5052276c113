// Services of the desktop the screen saver runs on: the primary screen, the cursor, the
// clock used for seeding, and other programs' windows (the preview host).
#pragma once
#include <cstdint>

#include "platform/geometry.h"

namespace platform {

Size PrimaryScreenSize();
// One step of the system's cursor display counter: down to hide, up to show.
void ShowCursor(bool show);
// Milliseconds from some fixed point; used to seed the random generator from the clock.
uint64_t ClockMilliseconds();

// Other programs' windows, by native handle.
bool WindowExists(uintptr_t window);
void ShowNativeWindow(uintptr_t window);
// The window's rectangle in screen coordinates (GetWindowRect).
Rect NativeWindowRect(uintptr_t window);

}  // namespace platform
