// What the X11 screen-saver hack was started to do, in the syntax xscreensaver and the
// desktops' screen savers start hacks with: "-root" draws on the root window, or in the
// window $XSCREENSAVER_WINDOW names when it is set (xscreensaver's virtual root);
// "-window-id ID" in that window (hexadecimal with 0x, else decimal); no argument in a
// window of its own, or in $XSCREENSAVER_WINDOW's when that is set; "--settings" the
// settings dialog; "--print-settings" prints what the play reads from the settings. Pure
// text: the checks of the window are the front end's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct HackRequest {
  enum class Mode { Play, Settings, PrintSettings, Help, Error };
  enum class Where { OwnWindow, Root, Window };
  Mode mode = Mode::Play;
  Where where = Where::OwnWindow;
  uint64_t window = 0;  // Where::Window
  std::string error;    // Mode::Error: what was wrong, for the user
};

// `args` without the program name; `screenSaverWindow` is $XSCREENSAVER_WINDOW's value, or
// null when it is not set.
HackRequest ParseHackArguments(const std::vector<std::string>& args, const char* screenSaverWindow);

// An X window id: "0x" and hexadecimal digits, or decimal digits; not zero, at most 32 bits.
bool ParseWindowId(const std::string& text, uint64_t& window);

// The usage text "--help" prints.
const char* HackUsage();
