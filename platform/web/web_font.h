// The page's fonts: a Windows face name becomes a CSS font with the Japanese faces of the
// common systems behind it, Mincho faces for a Mincho face and Gothic ones for any other,
// and the browser's serif or sans-serif font last.
#pragma once
#include <string>
#include <vector>

#include "platform/forms/canvas.h"

namespace platform::web {

// The CSS `font` of a caption: style, weight, size in pixels (the character height, as
// Windows takes a negative height), the face quoted, the Japanese faces of its kind, then
// the generic family.
std::u16string CssFont(const Font& font);
// The faces the page offers, sorted: the Mincho and Gothic families of Windows.
std::vector<std::u16string> OfferedFonts();

}  // namespace platform::web
