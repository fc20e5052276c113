// What a form paints into: a pixel buffer plus text drawing in a font. The Win32 canvas
// is a DIB section drawn with GDI; the headless canvas is plain memory and draws each
// character as a solid cell, enough for tests to see where text is.
#pragma once
#include <cstdint>
#include <string>

#include "platform/pictures/bitmap.h"

namespace platform {

// Style bits as stored in the font style file: bit 0 bold, 1 italic, 2 underline, 3 strike-out.
enum FontStyleBits : uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

struct Font {
  std::u16string name = u"ＭＳ Ｐゴシック";
  int height = 12;    // character height in pixels
  uint8_t style = 0;  // FontStyleBits
  Color color = clBlack;

  bool operator==(const Font& o) const {
    return name == o.name && height == o.height && style == o.style && color == o.color;
  }
};

enum class TextAlign { Left, Right, Center };

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual PixelView Pixels() = 0;
  // Draws `text` inside `box` (wrapped at its width when wordWrap), clipped to `clip`.
  virtual void PaintText(const Rect& box, const Rect& clip, const std::u16string& text, const Font& font,
                        TextAlign align, bool wordWrap) = 0;
};

// Width and height of one line of text in this font (what an auto-sized label takes).
Size MeasureText(const Font& font, const std::u16string& text);
// How far down a box `width` pixels wide the text reaches, wrapped at that width: the
// least height of a word-wrapped label that shows every line of it whole (0: no ink).
int WrappedTextHeight(const Font& font, const std::u16string& text, int width);

}  // namespace platform
