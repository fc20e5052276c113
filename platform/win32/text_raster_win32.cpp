// The text raster on Win32: captions drawn with GDI into one kept memory DC and read back
// as coverage images, text measured in the same DC, and the installed fonts.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/forms/canvas.h"

#include "platform/win32/dib_info.h"
#include "platform/win32/win32_helpers.h"

namespace platform {
namespace {


// Fonts are made once per distinct font and kept for the life of the process.
HFONT FontHandle(const Font& font) {
  static std::vector<std::pair<Font, HFONT>> cache;
  for (auto& entry : cache)
    if (entry.first.name == font.name && entry.first.height == font.height && entry.first.style == font.style)
      return entry.second;
  HFONT handle = CreateGdiFont(font);
  cache.push_back({font, handle});
  return handle;
}

UINT DrawTextFlags(TextAlign align, bool wordWrap) {
  UINT flags = DT_NOPREFIX | DT_EXPANDTABS;
  flags |= align == TextAlign::Right ? DT_RIGHT : align == TextAlign::Center ? DT_CENTER : DT_LEFT;
  if (wordWrap) flags |= DT_WORDBREAK | DT_EDITCONTROL;
  else flags |= DT_SINGLELINE;
  return flags;
}

// One memory DC for text, kept for the life of the process: labels measure their caption
// in it at every change, and captions are drawn into its 32-bit DIB section, which grows
// when a larger caption comes. Making a DC and a DIB section per caption or measurement
// costs several calls to the window system, and new captions come with every ball.
class TextScratch {
 public:
  // The DC (with whatever surface it has so far), or null when it cannot be made.
  HDC Dc() {
    if (!dc_) {
      dc_ = CreateCompatibleDC(nullptr);
      if (dc_) SetBkMode(dc_, TRANSPARENT);
    }
    return dc_;
  }
  // The DC's surface, at least width x height; null when it cannot be made.
  Color* Surface(int width, int height) {
    if (bits_ && width <= width_ && height <= height_) return bits_;
    HDC dc = Dc();
    if (!dc) return nullptr;
    const int newWidth = std::max(width, width_), newHeight = std::max(height, height_);
    BITMAPINFO info = TopDownDibInfo(newWidth, newHeight);
    Color* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    if (!dib || !bits) {
      if (dib) DeleteObject(dib);
      return nullptr;
    }
    SelectObject(dc, dib);
    if (dib_) DeleteObject(dib_);  // the smaller surface, now selected out
    dib_ = dib;
    bits_ = bits;
    width_ = newWidth;
    height_ = newHeight;
    return bits_;
  }
  int stride() const { return width_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  Color* bits_ = nullptr;
  int width_ = 0, height_ = 0;
};

TextScratch& Scratch() {
  static TextScratch scratch;
  return scratch;
}

TextImage DrawTextImage(int width, int height, const std::u16string& text, const Font& font, TextAlign align,
                        bool wordWrap) {
  TextScratch& scratch = Scratch();
  Color* bits = scratch.Surface(width, height);
  if (!bits) return TextImage{};  // nothing drawn: no ink
  HDC dc = scratch.Dc();
  const size_t stride = static_cast<size_t>(scratch.stride());
  HGDIOBJ oldFont = SelectObject(dc, FontHandle(font));
  SetTextColor(dc, ColorRefOf(font.color));
  const UINT flags = DrawTextFlags(align, wordWrap);
  // DrawText clips to the box, so the surface beyond it is neither touched nor read.
  auto drawOver = [&](Color background) {
    for (int y = 0; y < height; ++y) std::fill_n(bits + y * stride, width, background);
    RECT r = {0, 0, width, height};
    DrawTextW(dc, Wide(text), static_cast<int>(text.size()), &r, flags);
    GdiFlush();
  };
  // The drawing over black is kept (rows as far apart as the surface's) while the same
  // surface takes the drawing over white.
  drawOver(0x000000);
  std::vector<Color> overBlack(stride * height);
  for (int y = 0; y < height; ++y) std::copy_n(bits + y * stride, width, &overBlack[y * stride]);
  drawOver(0xFFFFFF);
  SelectObject(dc, oldFont);
  return TextImageFromDrawings(width, height, overBlack.data(), bits, stride);
}

int CALLBACK AddFaceName(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
  auto* names = reinterpret_cast<std::vector<std::u16string>*>(param);
  names->push_back(std::u16string(reinterpret_cast<const char16_t*>(font->lfFaceName)));
  return 1;
}


std::vector<std::u16string> ListFaceNames() {
  std::vector<std::u16string> names;
  HDC dc = GetDC(nullptr);
  if (!dc) return names;
  LOGFONTW query = {};
  query.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc, &query, AddFaceName, reinterpret_cast<LPARAM>(&names), 0);
  ReleaseDC(nullptr, dc);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

class GdiTextRaster : public TextRaster {
 public:
  TextImage Rasterize(Size box, const std::u16string& text, const Font& font, TextAlign align,
                      bool wordWrap) override {
    return DrawTextImage(box.width, box.height, text, font, align, wordWrap);
  }
  Size Measure(const Font& font, const std::u16string& text) override {
    HDC dc = Scratch().Dc();
    if (!dc) return Size{0, 0};
    HGDIOBJ old = SelectObject(dc, FontHandle(font));
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, Wide(text), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    return Size{size.cx, size.cy};
  }
  // Every face name EnumFontFamiliesExW reports for the screen, over all character sets.
  std::vector<std::u16string> InstalledFonts() override { return ListFaceNames(); }
};

}  // namespace

TextRaster& Texts() {
  static GdiTextRaster raster;
  return raster;
}

}  // namespace platform
