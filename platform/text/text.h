// Text encodings at the boundaries. In memory every text is UTF-16 (std::u16string);
// files, INI values and the captions Windows shows are in the system ANSI code page
// (932, Shift-JIS, on the systems the screen saver is made for). The Win32 backend asks
// Windows for the conversion; the headless backend converts as code page 932 does.
#pragma once
#include <string>

namespace platform {

// UTF-16 -> system ANSI code page. Characters the code page cannot spell become '?'.
std::string ToAnsi(const std::u16string& text);
// System ANSI code page -> UTF-16. Invalid bytes become U+FFFD (or '?' on Windows).
std::u16string FromAnsi(const std::string& bytes);

// UTF-8 <-> UTF-16, for source literals, logs, command lines and test output.
std::string ToUtf8(const std::u16string& text);
std::u16string FromUtf8(const std::string& text);

}  // namespace platform
