// The page's fonts: a Windows face name becomes a CSS font with the browser's Japanese
// serif (Mincho faces) or sans-serif (every other face) font behind it.
#pragma once
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace platform::web {

// The CSS `font` of a caption: style, weight, size in pixels (the character height, as
// Windows takes a negative height), the face quoted, then the generic family.
std::u16string CssFont(const Font& font);
// The faces the page offers, sorted: the Mincho and Gothic families of Windows.
std::vector<std::u16string> OfferedFonts();

}  // namespace platform::web
