// Small helpers every Win32 file of the backend shares: our UTF-16 strings as the W
// functions take them, our colours as GDI takes them, and a GDI font from our font.
#pragma once
#include <windows.h>

#include <string>

#include "platform/forms/canvas.h"
#include "platform/base/colors.h"

namespace platform {

// char16_t and wchar_t are both UTF-16 code units on Windows.
inline const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
inline const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

inline COLORREF ColorRefOf(Color color) { return RGB(RedOf(color), GreenOf(color), BlueOf(color)); }

// A GDI font of the font's name, character height (in pixels, without internal leading) and
// style. The character set is left to the face: the Japanese faces choose Shift-JIS.
HFONT CreateGdiFont(const Font& font);

// The programs' own icon (the first icon resource) at the system's size for large or small
// icons; the system's application icon when the program carries none.
HICON ProgramIcon(bool small);

}  // namespace platform
