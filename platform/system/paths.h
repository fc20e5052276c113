// Path text helpers shared by every program. The core writes relative paths the Windows way
// ("PomuranScrData\\Haikei.bmp") and joins them to the folders the desktop hands out with
// JoinPath, which writes the backend's delimiter (PathSeparator, platform/backend.h). Both
// delimiters count when a path is taken apart.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// `folder` and the relative path `rest` (segments separated by backslashes) joined with the
// backend's delimiter, with exactly one delimiter between them whether or not `folder` ends
// in one; `rest` alone when `folder` is empty.
std::u16string JoinPath(const std::u16string& folder, std::u16string_view rest);
// The same with a given delimiter (what JoinPath does with PathSeparator()).
std::u16string JoinPathWith(const std::u16string& folder, std::u16string_view rest, char16_t separator);

// The folder part of a file's path, ending in exactly one delimiter, the backend's
// ("C:\\a\\b.scr" gives "C:\\a\\"; "/tmp/x/b.scr" gives "/tmp/x\\" where the delimiter is a
// backslash); empty when the path has no folder part.
std::u16string FolderOfPath(const std::u16string& path);

// The file name part of a path: what follows its last delimiter (the whole path when it has
// none).
std::u16string FileNameOfPath(const std::u16string& path);

}  // namespace platform
