// Path text helpers.
#include "platform/system/paths.h"

namespace platform {

std::u16string FolderOfPath(const std::u16string& path) {
  const size_t cut = path.find_last_of(u"\\/");
  if (cut == std::u16string::npos) return std::u16string();
  return path.substr(0, cut) + u'\\';
}

std::u16string FileNameOfPath(const std::u16string& path) { return path.substr(path.find_last_of(u"\\/") + 1); }

}  // namespace platform
