// The screen saver's start: looks at the first command-line argument and runs exactly
// one mode (the screen, the preview or the settings dialog) until its main window closes.
#pragma once
#include <string>
#include <vector>

// `args` are the command-line arguments without the program name. Returns the exit code:
// 0 normally, 2 when the preview's window handle is missing or not a number.
int RunScreenSaver(const std::vector<std::u16string>& args);

// The preview's window handle: a signed 32-bit decimal number, as the host writes it.
// False when the text is empty, not a number or out of range.
bool ParseWindowHandle(const std::u16string& text, int32_t& handle);
