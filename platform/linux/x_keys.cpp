// X key events as virtual keys (see x_keys.h).
#include "platform/linux/x_keys.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/forms/form.h"

namespace platform::x11 {

unsigned VirtualKeyOf(XKeyEvent& event) {
  const KeySym sym = XLookupKeysym(&event, 0);
  if (sym >= XK_a && sym <= XK_z) return static_cast<unsigned>(sym - XK_a + 'A');
  if (sym >= XK_0 && sym <= XK_9) return static_cast<unsigned>(sym);
  switch (sym) {
    case XK_space:
      return 0x20;
    case XK_Return:
      return 0x0D;
    case XK_Escape:
      return 0x1B;
    case XK_Tab:
      return 0x09;
    case XK_BackSpace:
      return 0x08;
    case XK_Shift_L:
    case XK_Shift_R:
      return 0x10;
    case XK_Control_L:
    case XK_Control_R:
      return 0x11;
    case XK_Alt_L:
    case XK_Alt_R:
      return 0x12;
    default:
      return 0;
  }
}

unsigned ShiftStateOf(unsigned modifiers) {
  return ((modifiers & ShiftMask) ? kShift : 0u) | ((modifiers & ControlMask) ? kCtrl : 0u) |
         ((modifiers & Mod1Mask) ? kAlt : 0u);
}

}  // namespace platform::x11
