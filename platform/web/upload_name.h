// The name a file the user hands to the page (an uploaded picture) takes in the user's
// folder. A browser gives only a name, but a name is still input: it must not reach
// another folder or be one Windows would refuse, since the folder's settings are the
// Windows program's too.
#pragma once
#include <string>

namespace platform::web {

// The part after the last slash or backslash, without control characters and the
// characters Windows refuses in names (<>:"|?*), and without trailing dots and blanks.
// Empty when nothing is left ("..", "", "???"): the file is then refused.
std::u16string UploadFileName(const std::u16string& given);

}  // namespace platform::web
