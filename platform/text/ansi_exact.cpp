// The exact conversion to the ANSI code page: the backend's conversion, kept only when it
// reads back as the same text.
#include "platform/text/text.h"

namespace platform {

std::optional<std::string> ToAnsiExactly(const std::u16string& text) {
  std::string ansi = ToAnsi(text);
  if (FromAnsi(ansi) != text) return std::nullopt;
  return ansi;
}

}  // namespace platform
