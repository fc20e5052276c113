// A Windows-style path of the platform layer as a POSIX path: backslashes become slashes.
#pragma once
#include <string>

#include "platform/text/text.h"

namespace platform::posix {

inline std::string NativePath(const std::u16string& path) {
  std::string p = ToUtf8(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

}  // namespace platform::posix
