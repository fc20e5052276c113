// X key events as the core's keys: the Windows virtual-key codes of
// platform/forms/virtual_keys.h and the forms' shift state. The screen ends on any key, so
// a key without a code of its own comes as kUnknown.
#pragma once
#include <X11/Xlib.h>

namespace platform::x11 {

unsigned VirtualKeyOf(XKeyEvent& event);
unsigned ShiftStateOf(unsigned modifiers);

}  // namespace platform::x11
