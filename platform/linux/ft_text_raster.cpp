// Captions drawn with FreeType from the faces fontconfig finds. A font's face is the named
// face when it is installed, else the first installed stand-in of the core's table
// (platform/text/face_fallbacks.h: the design's Windows faces become IPA, Noto CJK, Takao or VL
// faces); a character the face lacks is drawn from the stand-ins. Bold and italic come
// from the face's own bold and italic where it has them, else are made from the outlines
// (IPA fonts have one weight), as Windows does. IPA faces are drawn unhinted: their hinting
// makes the Mincho strokes even, so it looks like a Gothic at the screen's sizes.
//
// The layout is Windows DrawText's: a line's cell starts at its top and its glyphs stand on
// the baseline one ascent below; a line is the font's ascent plus descent high; a caption
// that wraps breaks before the character that would pass the box's width, at the last
// space when the line has one; each line is aligned on its own. The coverage image comes
// straight from the glyphs' grey levels (a grey glyph covers each channel alike), which is
// what drawing it over black and over white and taking the difference gives.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/forms/canvas.h"
#include "platform/text/face_fallbacks.h"
#include "platform/text/text.h"
#include "platform/text/text_image.h"

namespace platform {
namespace {

// One face file as fontconfig found it, opened once.
struct LoadedFace {
  FT_Face face = nullptr;
  bool synthBold = false, synthItalic = false, unhinted = false;
};

// A font's faces: the chosen one, then the stand-ins that draw what it lacks, opened only
// when a character needs them (a Noto CJK collection costs a megabyte once opened).
struct FaceChain {
  std::vector<LoadedFace*> faces;
  std::vector<std::u16string> standIns;  // not yet looked for, best first
  uint8_t style = 0;
};

class FreeTypeTextRaster : public TextRaster {
 public:
  FreeTypeTextRaster() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    FcInit();
  }
  ~FreeTypeTextRaster() override {
    for (auto& entry : files_)
      if (entry.second->face) FT_Done_Face(entry.second->face);
    if (library_) FT_Done_FreeType(library_);
    // No FcFini: fontconfig is the process's, and other users of it (Pango in the settings
    // program) may still hold its caches when this raster goes at exit; FcFini then aborts.
  }

  TextImage Rasterize(Size box, const std::u16string& text, const Font& font, TextAlign align,
                      bool wordWrap) override {
    TextImage image;
    if (box.width <= 0 || box.height <= 0) return image;
    FaceChain& chain = Chain(font);
    if (chain.faces.empty()) return image;
    const Metrics metrics = MetricsOf(chain, font.height);
    std::vector<Line> lines = LayOut(chain, font.height, text, wordWrap ? box.width : -1);

    std::vector<uint8_t> grey(static_cast<size_t>(box.width) * box.height, 0);
    int top = 0;
    for (const Line& line : lines) {
      if (top >= box.height) break;
      const int x0 = align == TextAlign::Left    ? 0
                     : align == TextAlign::Right ? box.width - line.width
                                                 : (box.width - line.width) / 2;
      DrawLine(chain, font.height, line, x0 * 64, top + metrics.ascent, box, grey);
      top += metrics.lineHeight;
    }
    return ImageOf(grey, box, font.color);
  }

  Size Measure(const Font& font, const std::u16string& text) override {
    FaceChain& chain = Chain(font);
    if (chain.faces.empty()) return Size{0, font.height};
    Line line;
    for (char32_t c : CodePoints(text)) line.advances.push_back(Advance(chain, font.height, c, line));
    return Size{WidthOf(line.advances), MetricsOf(chain, font.height).lineHeight};
  }

  // Every family name of the installed faces that cover Japanese.
  std::vector<std::u16string> InstalledFonts() override {
    std::vector<std::u16string> names;
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
      for (int i = 0; i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
          names.push_back(FromUtf8(reinterpret_cast<const char*>(family)));
      }
      FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcLangSetDestroy(languages);
    FcPatternDestroy(pattern);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  }

 private:
  struct Metrics {
    int ascent = 0, lineHeight = 0;
  };
  // One line of glyphs: the characters, the face that draws each and its advance (26.6).
  struct Line {
    std::vector<char32_t> chars;
    std::vector<LoadedFace*> faces;
    std::vector<long> advances;
    int width = 0;
  };

  static std::vector<char32_t> CodePoints(const std::u16string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size(); ++i) {
      char32_t c = text[i];
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      }
      out.push_back(c);
    }
    return out;
  }

  static int WidthOf(const std::vector<long>& advances) {
    long sum = 0;
    for (long a : advances) sum += a;
    return static_cast<int>((sum + 63) / 64);
  }

  Metrics MetricsOf(FaceChain& chain, int height) {
    FT_Face face = chain.faces.front()->face;
    SetSize(face, height);
    Metrics m;
    m.ascent = static_cast<int>((face->size->metrics.ascender + 63) / 64);
    const int descent = static_cast<int>((-face->size->metrics.descender + 63) / 64);
    m.lineHeight = std::max(1, m.ascent + descent);
    return m;
  }

  static void SetSize(FT_Face face, int height) { FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, height))); }

  static FT_Int32 LoadFlags(const LoadedFace& face) {
    return FT_LOAD_NO_BITMAP | (face.unhinted ? FT_LOAD_NO_HINTING : FT_LOAD_TARGET_LIGHT);
  }

  // Loads the glyph of `c` from the first face of the chain that has it, made bold or
  // slanted as that face needs.
  LoadedFace* LoadGlyph(FaceChain& chain, int height, char32_t c) {
    LoadedFace* chosen = chain.faces.front();
    FT_UInt index = 0;
    for (size_t i = 0;; ++i) {
      if (i == chain.faces.size() && !OpenNextStandIn(chain)) break;
      index = FT_Get_Char_Index(chain.faces[i]->face, c);
      if (index) {
        chosen = chain.faces[i];
        break;
      }
    }
    if (!index) index = FT_Get_Char_Index(chosen->face, c);
    FT_Face face = chosen->face;
    SetSize(face, height);
    if (FT_Load_Glyph(face, index, LoadFlags(*chosen)) != 0) return nullptr;
    if (chosen->synthBold) FT_GlyphSlot_Embolden(face->glyph);
    if (chosen->synthItalic) FT_GlyphSlot_Oblique(face->glyph);
    return chosen;
  }

  long Advance(FaceChain& chain, int height, char32_t c, Line& line) {
    LoadedFace* face = LoadGlyph(chain, height, c);
    line.chars.push_back(c);
    line.faces.push_back(face);
    return face ? face->face->glyph->advance.x : 0;
  }

  // The lines of `text`: one line, or the paragraphs wrapped at `wrapWidth` pixels.
  std::vector<Line> LayOut(FaceChain& chain, int height, const std::u16string& text, int wrapWidth) {
    std::vector<Line> lines(1);
    const std::vector<char32_t> chars = CodePoints(text);
    for (size_t i = 0; i < chars.size(); ++i) {
      const char32_t c = chars[i];
      if (wrapWidth >= 0 && (c == U'\r' || c == U'\n')) {
        if (c == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n') ++i;
        lines.emplace_back();
        continue;
      }
      Line& line = lines.back();
      const long advance = Advance(chain, height, c, line);
      line.advances.push_back(advance);
      if (wrapWidth >= 0 && line.chars.size() > 1 && WidthOf(line.advances) > wrapWidth && c != U' ') {
        // Break before this character, or after the line's last space.
        size_t cut = line.chars.size() - 1;
        for (size_t s = cut; s-- > 1;)
          if (line.chars[s] == U' ') {
            cut = s + 1;
            break;
          }
        Line next;
        next.chars.assign(line.chars.begin() + static_cast<std::ptrdiff_t>(cut), line.chars.end());
        next.faces.assign(line.faces.begin() + static_cast<std::ptrdiff_t>(cut), line.faces.end());
        next.advances.assign(line.advances.begin() + static_cast<std::ptrdiff_t>(cut), line.advances.end());
        line.chars.resize(cut);
        line.faces.resize(cut);
        line.advances.resize(cut);
        // The space the line broke at takes no room at its end.
        while (!line.chars.empty() && line.chars.back() == U' ') {
          line.chars.pop_back();
          line.faces.pop_back();
          line.advances.pop_back();
        }
        lines.push_back(std::move(next));
      }
    }
    for (Line& line : lines) line.width = WidthOf(line.advances);
    return lines;
  }

  // Draws a line's glyphs with the pen starting at `penX` (26.6) on `baseline`, keeping the
  // strongest grey of overlapping glyphs, clipped to the box.
  void DrawLine(FaceChain& chain, int height, const Line& line, long penX, int baseline, Size box,
                std::vector<uint8_t>& grey) {
    for (size_t i = 0; i < line.chars.size(); ++i) {
      const long advance = line.advances[i];
      if (line.chars[i] != U' ' && line.chars[i] != U'\u3000' && LoadGlyph(chain, height, line.chars[i])) {
        FT_GlyphSlot slot = line.faces[i] ? line.faces[i]->face->glyph : nullptr;
        if (slot && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
          const FT_Bitmap& bitmap = slot->bitmap;
          const int left = static_cast<int>((penX + 32) / 64) + slot->bitmap_left;
          const int top = baseline - slot->bitmap_top;
          for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = top + static_cast<int>(row);
            if (y < 0 || y >= box.height) continue;
            const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            for (unsigned column = 0; column < bitmap.width; ++column) {
              const int x = left + static_cast<int>(column);
              if (x < 0 || x >= box.width) continue;
              uint8_t& out = grey[static_cast<size_t>(y) * box.width + x];
              out = std::max<uint8_t>(out, source[column]);
            }
          }
        }
      }
      penX += advance;
    }
  }

  static TextImage ImageOf(const std::vector<uint8_t>& grey, Size box, Color color) {
    TextImage image;
    int left = box.width, top = box.height, right = -1, bottom = -1;
    for (int y = 0; y < box.height; ++y)
      for (int x = 0; x < box.width; ++x)
        if (grey[static_cast<size_t>(y) * box.width + x]) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    if (right < 0) return image;
    image.ink = Rect{left, top, right - left + 1, bottom - top + 1};
    const size_t count = static_cast<size_t>(image.ink.width) * image.ink.height;
    image.coverage.resize(count);
    image.overBlack.resize(count);
    size_t i = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x, ++i) {
        const unsigned g = grey[static_cast<size_t>(y) * box.width + x];
        image.coverage[i] = Rgb(g, g, g);
        image.overBlack[i] =
            Rgb((RedOf(color) * g + 127) / 255, (GreenOf(color) * g + 127) / 255, (BlueOf(color) * g + 127) / 255);
      }
    return image;
  }

  // The chain of a face name and style, found once.
  FaceChain& Chain(const Font& font) {
    const uint8_t style = font.style & (kBold | kItalic);
    const auto key = std::make_pair(font.name, style);
    auto found = chains_.find(key);
    if (found != chains_.end()) return found->second;
    FaceChain chain;
    if (library_) {
      std::vector<std::u16string> families;
      if (!font.name.empty()) families.push_back(font.name);
      for (const std::u16string& name : FaceFallbacks(font.name)) families.push_back(name);
      if (LoadedFace* first = Match(families, style)) chain.faces.push_back(first);
      // The stand-ins draw what the chosen face lacks (a Latin face's missing kanji).
      // A Mincho face on a system without any Mincho still draws Japanese: Gothic faces last.
      chain.standIns = FaceFallbacks(font.name);
      if (KindOfFace(font.name).mincho)
        for (const std::u16string& name : FaceFallbacks(u"ＭＳ Ｐゴシック")) chain.standIns.push_back(name);
      chain.style = style;
    }
    return chains_.emplace(key, std::move(chain)).first->second;
  }

  // Opens the next installed stand-in of the chain that is not in it yet; false when none
  // is left.
  bool OpenNextStandIn(FaceChain& chain) {
    while (!chain.standIns.empty()) {
      const std::u16string name = chain.standIns.front();
      chain.standIns.erase(chain.standIns.begin());
      LoadedFace* standIn = Match({name}, chain.style, true);
      if (standIn && std::find(chain.faces.begin(), chain.faces.end(), standIn) == chain.faces.end()) {
        chain.faces.push_back(standIn);
        return true;
      }
    }
    return false;
  }

  // The face fontconfig answers for the first of `families` it has. With `exact`, only a
  // face of that very family (a stand-in that is not installed is skipped, not replaced
  // by the system's default face).
  LoadedFace* Match(const std::vector<std::u16string>& families, uint8_t style, bool exact = false) {
    FcPattern* pattern = FcPatternCreate();
    for (const std::u16string& family : families)
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(ToUtf8(family).c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, (style & kBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (style & kItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;
    LoadedFace* loaded = nullptr;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    const bool haveFamily = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch;
    bool wanted = !exact;
    if (exact && haveFamily) {
      for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &family) == FcResultMatch; ++n)
        if (FromUtf8(reinterpret_cast<const char*>(family)) == families.front()) wanted = true;
    }
    if (wanted && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      const std::string path = reinterpret_cast<const char*>(file);
      const bool synthBold = (style & kBold) && weight < FC_WEIGHT_DEMIBOLD;
      const bool synthItalic = (style & kItalic) && slant == FC_SLANT_ROMAN;
      const std::string key = path + "#" + std::to_string(index) + (synthBold ? "b" : "") + (synthItalic ? "i" : "");
      auto& slot = files_[key];
      if (!slot) {
        slot = std::make_unique<LoadedFace>();
        if (FT_New_Face(library_, path.c_str(), index, &slot->face) != 0) slot->face = nullptr;
        slot->synthBold = synthBold;
        slot->synthItalic = synthItalic;
        slot->unhinted = path.find("/ipa") != std::string::npos || path.find("/IPA") != std::string::npos ||
                         (slot->face && slot->face->family_name &&
                          std::string(slot->face->family_name).rfind("IPA", 0) == 0);
      }
      if (slot->face) loaded = slot.get();
    }
    FcPatternDestroy(match);
    return loaded;
  }

  FT_Library library_ = nullptr;
  std::map<std::string, std::unique_ptr<LoadedFace>> files_;
  std::map<std::pair<std::u16string, uint8_t>, FaceChain> chains_;
};

}  // namespace

TextRaster& Texts() {
  static FreeTypeTextRaster raster;
  return raster;
}

}  // namespace platform
