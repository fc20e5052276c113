// The headless text raster: each character is a solid cell, enough for tests to see where
// text is. Full-width characters are as wide as the font is high, others half as wide;
// spaces are empty. The installed fonts are those the test configuration names.
#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/forms/canvas.h"
#include "platform/headless/headless_config.h"

namespace platform {
namespace {

int CharWidth(char16_t c, int height) { return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? height / 2 : height; }

class CellTextRaster : public TextRaster {
 public:
  // The text is laid out in lines (wrapped at the box's width when asked), each character
  // an inset cell of full coverage in the font's colour, clipped to the box.
  TextImage Rasterize(Size box, const std::u16string& text, const Font& font, TextAlign align,
                      bool wordWrap) override {
    std::vector<std::u16string> lines(1);
    int lineWidth = 0;
    for (char16_t c : text) {
      const int w = CharWidth(c, font.height);
      if (wordWrap && lineWidth + w > box.width && !lines.back().empty()) {
        lines.emplace_back();
        lineWidth = 0;
      }
      lines.back() += c;
      lineWidth += w;
    }
    std::vector<Rect> cells;
    Rect ink;
    int y = 0;
    for (const auto& line : lines) {
      int width = 0;
      for (char16_t c : line) width += CharWidth(c, font.height);
      int x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? box.width - width : (box.width - width) / 2;
      for (char16_t c : line) {
        const int w = CharWidth(c, font.height);
        if (c != u' ' && c != u'\u3000') {
          const Rect cell = Intersect(Rect{x + 1, y + 2, w - 2, font.height - 3}, Rect{0, 0, box.width, box.height});
          if (!cell.empty()) {
            cells.push_back(cell);
            ink = Union(ink, cell);
          }
        }
        x += w;
      }
      y += font.height + font.height / 4;
    }
    TextImage image;
    if (ink.empty()) return image;
    image.ink = ink;
    const size_t count = static_cast<size_t>(ink.width) * ink.height;
    image.coverage.assign(count, 0);
    image.overBlack.assign(count, 0);
    for (const Rect& cell : cells)
      for (int cy = cell.top; cy < cell.bottom(); ++cy)
        for (int cx = cell.left; cx < cell.right(); ++cx) {
          const size_t i = static_cast<size_t>(cy - ink.top) * ink.width + (cx - ink.left);
          image.coverage[i] = 0xFFFFFF;
          image.overBlack[i] = font.color & 0xFFFFFF;
        }
    return image;
  }

  Size Measure(const Font& font, const std::u16string& text) override {
    int width = 0;
    for (char16_t c : text) width += CharWidth(c, font.height);
    return Size{width, font.height + font.height / 4};
  }

  std::vector<std::u16string> InstalledFonts() override {
    std::vector<std::u16string> names = headless::Config().installedFonts;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  }
};

}  // namespace

TextRaster& Texts() {
  static CellTextRaster raster;
  return raster;
}

}  // namespace platform
