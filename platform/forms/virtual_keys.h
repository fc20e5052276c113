// The key codes the forms receive (Form::DispatchKeyDown): Windows virtual-key codes, on every
// backend. The screen ends on any key and reads none; the dialogs' own keys (Tab, Space,
// arrows, Return, Escape) reach them through their window controls. A backend whose system
// has other key codes maps them to these: letters and digits are their upper-case ASCII
// codes, the rest are below.
#pragma once

namespace platform::vk {

enum : unsigned {
  kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kShift = 0x10, kControl = 0x11, kMenu = 0x12,
  kPause = 0x13, kCapital = 0x14, kEscape = 0x1B, kSpace = 0x20, kPrior = 0x21, kNext = 0x22,
  kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28,
  kInsert = 0x2D, kDelete = 0x2E, kLeftWindows = 0x5B, kRightWindows = 0x5C, kApps = 0x5D,
  kNumpad0 = 0x60,  // to kNumpad0 + 9
  kF1 = 0x70,       // to kF1 + 23 (F24)
  kNumLock = 0x90, kScroll = 0x91,
  kUnknown = 0xFF,  // a key the backend cannot name still ends the screen
};

}  // namespace platform::vk
