// X key events as virtual keys (see x_keys.h).
#include "platform/linux/x_keys.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/forms/form.h"
#include "platform/forms/virtual_keys.h"

namespace platform::x11 {

// Turns X key events into virtual-key codes, and X modifier bits into the forms' shift bits. The
// form host calls both functions for a KeyPress and passes the results to the form. The keysym is
// read at index 0, the key's unshifted one, so Shift does not change which code a key gets.
// Neither function keeps state.
unsigned VirtualKeyOf(XKeyEvent& event) {
  const KeySym sym = XLookupKeysym(&event, 0);
  // Index 0 gives the small letter, while virtual keys use the capital's ASCII code: XK_c is 2
  // past XK_a, so it becomes 'C'.
  if (sym >= XK_a && sym <= XK_z) return static_cast<unsigned>(sym - XK_a + 'A');
  // Digit keysyms equal their ASCII codes, which are also the virtual keys.
  if (sym >= XK_0 && sym <= XK_9) return static_cast<unsigned>(sym);
  if (sym >= XK_F1 && sym <= XK_F24) return vk::kF1 + static_cast<unsigned>(sym - XK_F1);
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return vk::kNumpad0 + static_cast<unsigned>(sym - XK_KP_0);
  switch (sym) {
    case XK_BackSpace: return vk::kBack;
    case XK_Tab: return vk::kTab;
    case XK_Return: case XK_KP_Enter: return vk::kReturn;
    case XK_Shift_L: case XK_Shift_R: return vk::kShift;
    case XK_Control_L: case XK_Control_R: return vk::kControl;
    case XK_Alt_L: case XK_Alt_R: return vk::kMenu;
    case XK_Pause: return vk::kPause;
    case XK_Caps_Lock: return vk::kCapital;
    case XK_Escape: return vk::kEscape;
    case XK_space: return vk::kSpace;
    case XK_Prior: return vk::kPrior;
    case XK_Next: return vk::kNext;
    case XK_End: return vk::kEnd;
    case XK_Home: return vk::kHome;
    case XK_Left: return vk::kLeft;
    case XK_Up: return vk::kUp;
    case XK_Right: return vk::kRight;
    case XK_Down: return vk::kDown;
    case XK_Insert: return vk::kInsert;
    case XK_Delete: return vk::kDelete;
    case XK_Super_L: return vk::kLeftWindows;
    case XK_Super_R: return vk::kRightWindows;
    case XK_Menu: return vk::kApps;
    case XK_Num_Lock: return vk::kNumLock;
    case XK_Scroll_Lock: return vk::kScroll;
    default: return vk::kUnknown;
  }
}

unsigned ShiftStateOf(unsigned modifiers) {
  // X reports the modifiers held just before the event, so pressing Shift itself comes without
  // kShift.
  return ((modifiers & ShiftMask) ? kShift : 0u) | ((modifiers & ControlMask) ? kCtrl : 0u) |
         ((modifiers & Mod1Mask) ? kAlt : 0u);
}

}  // namespace platform::x11
