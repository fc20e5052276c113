// A path as the core writes it (Windows-style, segments joined with backslashes) on a POSIX
// file system: UTF-8, with slashes.
#pragma once
#include <string>

namespace platform::posix {

std::string NativePath(const std::u16string& path);

}  // namespace platform::posix
