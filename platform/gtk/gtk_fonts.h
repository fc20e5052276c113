// The forms' fonts in GTK's terms: a Pango font description, and the CSS a widget's caption
// is styled with. The design's Windows faces (ＭＳ Ｐゴシック, ＭＳ Ｐ明朝) are not installed on
// a Linux desktop, and fontconfig does not alias them to a Japanese face, so each face is
// followed by its stand-ins (platform/text/face_fallbacks.h).
#pragma once
#include <pango/pango.h>

#include <memory>
#include <string>

#include "platform/forms/canvas.h"

namespace platform::gtk {

// The face, then its stand-ins, as a comma-separated family list Pango and CSS both read.
std::string FamilyList(const std::u16string& face);

struct FontDescriptionFree {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using FontDescription = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;
// `font.height` is the em height in (logical) pixels.
FontDescription DescribeFont(const Font& font);

// A CSS colour, "#rrggbb".
std::string CssColor(Color color);
// The declarations that give a caption this font and colour.
std::string CssFont(const Font& font);

// Whether an installed family has Japanese glyphs (fontconfig's lang=ja): the faces the
// font chooser offers.
bool CoversJapanese(const std::string& family);

}  // namespace platform::gtk
