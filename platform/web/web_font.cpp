// Windows face names as CSS fonts (see web_font.h).
#include "platform/web/web_font.h"

#include <algorithm>

#include "platform/text/face_fallbacks.h"

namespace platform::web {

namespace {
// The Japanese faces of the common systems behind the chosen one (a Windows face is found
// on Windows only): the face that draws a character is then found by name, and Japanese
// shapes are drawn. A generic family alone may name a face without Japanese characters,
// and the browser then searches the system for a face for each new character, which costs
// it several times as much as drawing it.
std::u16string JapaneseFaces(const std::u16string& faceName) {
  std::u16string css;
  for (const std::u16string& face : FaceFallbacks(faceName)) css += u"\"" + face + u"\", ";
  return css + (KindOfFace(faceName).mincho ? u"serif" : u"sans-serif");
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
  // does is left out, and the Japanese faces alone are used.
  const bool usable = !font.name.empty() && font.name.find_first_of(u"\"\\;") == std::u16string::npos;
  if (usable) css += u"\"" + font.name + u"\", ";
  return css + JapaneseFaces(font.name);
}

std::vector<std::u16string> OfferedFonts() {
  std::vector<std::u16string> names = {u"ＭＳ 明朝", u"ＭＳ Ｐ明朝", u"ＭＳ ゴシック", u"ＭＳ Ｐゴシック"};
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform::web
