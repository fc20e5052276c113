// Win32-only: mouse input over our see-through windows. The system hands a mouse event over
// a colour-keyed pixel to the window below, so a click meant to wake the screen would land
// in another program and the screen would never see it. While a see-through window of ours
// is shown, a low-level mouse hook sees every mouse event first and takes the ones inside
// such a window from the system: nothing below sees them, and the window gets each one
// posted as its own message, in its client coordinates, so its form answers it as any other.
#pragma once
#include <windows.h>

namespace platform {

// `window` is shown see-through (true) or is not any more (false). The hook runs while at
// least one window is guarded. When the last one stops being guarded while a button whose
// press the hook took is still held, its release is waited for (a short while) and taken
// too, so no half of the click that ended the screen reaches another window.
void GuardSeeThroughWindow(HWND window, bool guarded);

}  // namespace platform
