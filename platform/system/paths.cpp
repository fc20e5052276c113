// Path text helpers.
#include "platform/system/paths.h"

#include "platform/backend.h"

namespace platform {

// Builds and cuts paths as text alone, without asking the file system whether they exist.
std::u16string JoinPath(const std::u16string& folder, std::u16string_view rest) {
  return JoinPathWith(folder, rest, PathSeparator());
}

std::u16string JoinPathWith(const std::u16string& folder, std::u16string_view rest, char16_t separator) {
  std::u16string joined = folder;
  if (!joined.empty() && joined.back() != u'\\' && joined.back() != u'/') joined += separator;
  // Only backslashes are rewritten: with '/' as separator, "/tmp" and "a\b" give "/tmp/a/b".
  for (char16_t c : rest) joined += c == u'\\' ? separator : c;
  return joined;
}

std::u16string FolderOfPath(const std::u16string& path) {
  const size_t cut = path.find_last_of(u"\\/");
  if (cut == std::u16string::npos) return std::u16string();
  return path.substr(0, cut) + PathSeparator();
}

// Without a delimiter, npos + 1 wraps to 0, so substr returns the whole path.
std::u16string FileNameOfPath(const std::u16string& path) { return path.substr(path.find_last_of(u"\\/") + 1); }

}  // namespace platform
