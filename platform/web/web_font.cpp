// Windows face names as CSS fonts (see web_font.h).
#include "platform/web/web_font.h"

#include <algorithm>

namespace platform::web {

namespace {
bool IsMincho(const std::u16string& name) {
  return name.find(u"明朝") != std::u16string::npos || name.find(u"Mincho") != std::u16string::npos ||
         name.find(u"mincho") != std::u16string::npos;
}
}  // namespace

std::u16string CssFont(const Font& font) {
  std::u16string css;
  if (font.style & kItalic) css += u"italic ";
  if (font.style & kBold) css += u"bold ";
  const int height = font.height > 0 ? font.height : 1;
  for (char c : std::to_string(height)) css += static_cast<char16_t>(c);
  css += u"px ";
  // A face name holds no quote or backslash a CSS string would need escaped; one that
  // does is left out, and the generic family alone is used.
  if (!font.name.empty() && font.name.find_first_of(u"\"\\;") == std::u16string::npos)
    css += u"\"" + font.name + u"\", ";
  css += IsMincho(font.name) ? u"serif" : u"sans-serif";
  return css;
}

std::vector<std::u16string> OfferedFonts() {
  std::vector<std::u16string> names = {u"ＭＳ 明朝", u"ＭＳ Ｐ明朝", u"ＭＳ ゴシック", u"ＭＳ Ｐゴシック"};
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform::web
