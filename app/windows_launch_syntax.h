// The launch request in the syntax Windows starts a screen saver with: "/s" the screen,
// "/p <window>" the preview in that window, "/c" or "/c:<window>" the settings from the
// display settings, no argument the settings started by the user. Letters in either case;
// anything else is no mode. Pure text: the checks of the preview's window are the Win32
// front end's (app/win32/launch_request_win32.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/launch_request.h"

// `args` are the command-line arguments without the program name. A preview request
// names its parent window but not its size yet.
LaunchRequest ParseWindowsLaunchArguments(const std::vector<std::u16string>& args);

// The preview's window handle: a signed 32-bit decimal number, as the host writes it.
// False when the text is empty, not a number or out of range.
bool ParseWindowHandle(const std::u16string& text, int32_t& handle);
