// Text encodings at the boundaries. In memory every text is UTF-16 (std::u16string);
// files, INI values and the captions Windows shows are in the system ANSI code page
// (932, Shift-JIS, on the systems the screen saver is made for). The Win32 backend asks
// Windows for the conversion; a POSIX backend converts as code page 932 does.
#pragma once
#include <optional>
#include <string>

#include "platform/backend.h"

namespace platform {

// ToAnsi and FromAnsi, the system ANSI code page, are the backend's (platform/backend.h).

// UTF-16 -> system ANSI code page only when the code page spells every character as it is:
// nothing when one would become '?' or a look-alike (a path written so would name another
// file, or none).
std::optional<std::string> ToAnsiExactly(const std::u16string& text);

// UTF-8 <-> UTF-16, for source literals, logs, command lines and test output.
std::string ToUtf8(const std::u16string& text);
std::u16string FromUtf8(const std::string& text);

}  // namespace platform
