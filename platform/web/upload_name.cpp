// Names of uploaded files (see upload_name.h).
#include "platform/web/upload_name.h"

#include <string_view>

namespace platform::web {

// Cuts at the last separator, filters characters, then trims the end; trimming comes last because
// filtering can expose a dot or blank: "a.?" becomes "a." and then "a".
std::u16string UploadFileName(const std::u16string& given) {
  const size_t cut = given.find_last_of(u"\\/");
  const std::u16string name = cut == std::u16string::npos ? given : given.substr(cut + 1);
  std::u16string out;
  for (char16_t c : name)
    if (c >= 0x20 && std::u16string_view(u"<>:\"|?*").find(c) == std::u16string_view::npos) out += c;
  while (!out.empty() && (out.back() == u'.' || out.back() == u' ')) out.pop_back();
  return out;
}

}  // namespace platform::web
