// Path text helpers shared by both programs. Paths are written the Windows way; the
// headless backend's paths may use slashes, which count as delimiters too.
#pragma once
#include <string>

namespace platform {

// The folder part of a file's path, ending in exactly one backslash ("C:\\a\\b.scr" gives
// "C:\\a\\", "/tmp/x/b.scr" gives "/tmp/x\\"); empty when the path has no folder part.
std::u16string FolderOfPath(const std::u16string& path);

// The file name part of a path: what follows its last delimiter (the whole path when it has
// none).
std::u16string FileNameOfPath(const std::u16string& path);

}  // namespace platform
