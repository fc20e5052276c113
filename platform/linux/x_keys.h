// X key events as the core's keys: Windows virtual-key codes and the component library's
// shift state. The screen ends on any key, so the table is the keys whose codes equal their
// characters (letters, digits, space) and a few named ones; every other key is code 0.
#pragma once
#include <X11/Xlib.h>

namespace platform::x11 {

unsigned VirtualKeyOf(XKeyEvent& event);
unsigned ShiftStateOf(unsigned modifiers);

}  // namespace platform::x11
