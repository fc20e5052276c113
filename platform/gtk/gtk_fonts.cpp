// The forms' fonts as Pango descriptions and CSS (see gtk_fonts.h).
#include "platform/gtk/gtk_fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <set>

#include "platform/text/face_fallbacks.h"
#include "platform/text/text.h"

namespace platform::gtk {
namespace {

// A family name may hold neither the list's comma nor a quote of the CSS string.
bool UsableFamily(const std::string& family) {
  // CssFont puts names between quotes without escaping them, so a name holding one of these
  // characters is dropped, not repaired.
  return !family.empty() && family.find_first_of(",\"\\;{}") == std::string::npos;
}

}  // namespace

// Pieces are joined by a bare comma, with no space, because CssFont splits at each comma and
// compares the pieces exactly with the generic names.
std::string FamilyList(const std::u16string& face) {
  std::string list;
  const std::string own = ToUtf8(face);
  if (UsableFamily(own)) list = own;
  for (const std::u16string& fallback : FaceFallbacks(face)) {
    const std::string family = ToUtf8(fallback);
    if (UsableFamily(family)) list += (list.empty() ? "" : ",") + family;
  }
  // A face for whatever character the others lack.
  return list + (KindOfFace(face).mincho ? ",serif" : ",sans-serif");
}

FontDescription DescribeFont(const Font& font) {
  FontDescription description(pango_font_description_new());
  pango_font_description_set_family(description.get(), FamilyList(font.name).c_str());
  // An absolute size is in Pango units per device unit, so no font resolution scales it: a height
  // of 12 becomes 12 * 1024 = 12288. Zero or a negative height counts as 1.
  pango_font_description_set_absolute_size(description.get(), (font.height > 0 ? font.height : 1) * PANGO_SCALE);
  pango_font_description_set_weight(description.get(), (font.style & kBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description.get(), (font.style & kItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return description;
}

std::string CssColor(Color color) {
  // Room for '#', six digits and the closing null; red 255, green 128, blue 0 gives "#ff8000".
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(color), GreenOf(color), BlueOf(color));
  return text;
}

std::string CssFont(const Font& font) {
  std::string families;
  std::string list = FamilyList(font.name);
  // For "A,serif", of length 7, the pieces start at 0 and 2; the last one sets start to 8, which
  // ends the loop.
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string family = list.substr(start, end - start);
    // A generic name must stay unquoted, since CSS reads a quoted "serif" as the name of a real
    // family.
    const bool generic = family == "serif" || family == "sans-serif";
    families += (families.empty() ? "" : ", ") + (generic ? family : "\"" + family + "\"");
    start = end + 1;
  }
  std::string css = "font-family: " + families + ";";
  css += " font-size: " + std::to_string(font.height > 0 ? font.height : 1) + "px;";
  css += (font.style & kBold) ? " font-weight: bold;" : " font-weight: normal;";
  css += (font.style & kItalic) ? " font-style: italic;" : " font-style: normal;";
  std::string lines;
  // Both lines go into one declaration, because a second text-decoration-line would replace the
  // first.
  if (font.style & kUnderline) lines += " underline";
  if (font.style & kStrikeOut) lines += " line-through";
  css += " text-decoration-line:" + (lines.empty() ? std::string(" none") : lines) + ";";
  css += " color: " + CssColor(font.color) + ";";
  return css;
}

bool CoversJapanese(const std::string& family) {
  // Filled on the first call and kept for the life of the process, so a font installed later is
  // not seen until a restart.
  static const std::set<std::string> families = [] {
    std::set<std::string> found;
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* fonts = FcFontList(nullptr, pattern, fields)) {
      for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        // One font may carry several family names, for example in different languages, so each
        // index is read until none matches. The strings belong to the font set and are copied
        // before it is destroyed.
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n)
          found.insert(reinterpret_cast<const char*>(name));
      }
      FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(fields);
    FcLangSetDestroy(languages);
    FcPatternDestroy(pattern);
    return found;
  }();
  return families.count(family) != 0;
}

}  // namespace platform::gtk
