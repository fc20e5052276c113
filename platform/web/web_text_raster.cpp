// Captions drawn with the canvas's own text (fillText) into a scratch canvas, over black
// and over white; the core turns the two drawings into a coverage image.
// A Windows face name is found on Windows only: elsewhere the Japanese faces listed behind
// it draw (web_font.h).
#include <emscripten.h>

#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/forms/canvas.h"
#include "platform/text/text.h"
#include "platform/text/text_image.h"
#include "platform/web/web_font.h"

namespace platform {
namespace {

// The scratch canvas's context with `css` as its font, the canvas grown to at least
// `width` x `height`, and that font's ascent and descent. Setting a context's font parses
// it and looks the face up, and a font's metrics are the same for every text: the font is
// set only when it changes (or a grown canvas has reset it), and its metrics are measured
// once per font.
EM_JS(void, pomu_js_text_helpers, (), {
  if (Module.textContext) return;
  const metrics = new Map();
  let canvas = null, context = null, current = null;
  Module.textContext = (css, width, height) => {
    if (!context) {
      canvas = document.createElement('canvas');
      context = canvas.getContext('2d', {willReadFrequently : true});
    }
    // Resizing a canvas resets its context's state, the font with it.
    if (width > canvas.width) { canvas.width = width; current = null; }
    if (height > canvas.height) { canvas.height = height; current = null; }
    if (css !== current) { context.font = css; current = css; }
    return context;
  };
  Module.fontMetrics = (css) => {
    let m = metrics.get(css);
    if (!m) {
      const measured = Module.textContext(css).measureText('あ');
      m = { ascent : measured.fontBoundingBoxAscent || 0, descent : measured.fontBoundingBoxDescent || 0 };
      metrics.set(css, m);
    }
    return m;
  };
});

// Draws the text into a `width` x `height` box twice, over black and over white, and
// copies the pixels into `rgba` (4 bytes a pixel, the box over black, then the box over
// white). Lines wrap at the box's width when `wrap` (between any two characters,
// preferring a space), each `lineHeight` below the last. The lines are laid out once and
// both drawings come from one scratch canvas (the box over black above the box over white)
// in one read: a caption's layout measures the text once per character, which costs more
// than the drawing. A left-aligned text that does not wrap is drawn without being measured.
EM_JS(void, pomu_js_draw_text,
      (const char* text, const char* css, int color, int align, int wrap, int width, int height, int lineHeight,
       uint8_t* rgba),
      {
        const font = UTF8ToString(css);
        const ctx = Module.textContext(font, width, 2 * height);
        const hex = (c) => '#' + ('000000' + (c & 0xFFFFFF).toString(16)).slice(-6);
        const source = UTF8ToString(text);
        // Each line's cell starts at its top, its glyphs on the baseline one ascent below,
        // as Windows lays out a text cell (the glyphs' tops then lie inside the box).
        ctx.textBaseline = 'alphabetic';
        const ascent = Module.fontMetrics(font).ascent || lineHeight * 0.88;
        // Each string the layout needs is measured once.
        const widths = new Map();
        const measure = (t) => {
          let w = widths.get(t);
          if (w === undefined) widths.set(t, w = ctx.measureText(t).width);
          return w;
        };
        const lines = [];
        // (No escapes in this body: it reaches JavaScript through a C string.)
        const NL = String.fromCharCode(10), CR = String.fromCharCode(13);
        for (const paragraph of source.split(CR + NL).join(NL).split(CR).join(NL).split(NL)) {
          // A paragraph that fits is one line: a text grows no narrower as it gets longer,
          // so none of its beginnings would be too wide either.
          if (!wrap || measure(paragraph) <= width) { lines.push(paragraph); continue; }
          let line = "";
          for (const ch of paragraph) {
            if (line && measure(line + ch) > width) {
              const space = line.lastIndexOf(' ');
              if (space > 0 && ch !== ' ') { lines.push(line.slice(0, space)); line = line.slice(space + 1) + ch; }
              else { lines.push(line); line = ch === " " ? "" : ch; }
            } else line += ch;
          }
          lines.push(line);
        }
        const placed = lines.map((line) => {
          if (align == 0) return { line, x : 0 };
          const w = measure(line);
          return { line, x : align == 1 ? width - w : (width - w) / 2 };
        });
        [ 0x000000, 0xFFFFFF ].forEach((background, half) => {
          const top = half * height;
          ctx.fillStyle = hex(background);
          ctx.fillRect(0, top, width, height);
          ctx.save();
          ctx.beginPath();
          ctx.rect(0, top, width, height);
          ctx.clip();
          ctx.fillStyle = hex(color);
          placed.forEach((p, i) => ctx.fillText(p.line, p.x, top + i * lineHeight + ascent));
          ctx.restore();
        });
        // The bytes are copied as they are (one copy, no loop in JavaScript); the core
        // reads them as colours.
        HEAPU8.set(ctx.getImageData(0, 0, width, 2 * height).data, rgba);
      });

// The width of one line, its advance; its height is the font's (pomu_js_font_height).
EM_JS(int, pomu_js_measure_text, (const char* text, const char* css), {
  return Math.ceil(Module.textContext(UTF8ToString(css)).measureText(UTF8ToString(text)).width);
});

// The height of a line of the font: its ascent plus its descent.
EM_JS(int, pomu_js_font_height, (const char* css), {
  const m = Module.fontMetrics(UTF8ToString(css));
  return Math.ceil(m.ascent + m.descent);
});

class CanvasTextRaster : public TextRaster {
 public:
  CanvasTextRaster() { pomu_js_text_helpers(); }

  TextImage Rasterize(Size box, const std::u16string& text, const Font& font, TextAlign align,
                      bool wordWrap) override {
    if (box.width <= 0 || box.height <= 0) return TextImage();
    const std::string utf8 = ToUtf8(text), css = ToUtf8(web::CssFont(font));
    const int lineHeight = LineHeight(font, css);
    const int alignCode = align == TextAlign::Right ? 1 : align == TextAlign::Center ? 2 : 0;
    const size_t count = static_cast<size_t>(box.width) * box.height;
    // The page's RGBA bytes become colours in place, 4 bytes each, so a large caption
    // (a meaning bar) needs no second buffer at the module's memory's high-water mark.
    std::vector<Color> drawings(2 * count);
    pomu_js_draw_text(utf8.c_str(), css.c_str(), static_cast<int>(font.color), alignCode, wordWrap, box.width,
                      box.height, lineHeight, reinterpret_cast<uint8_t*>(drawings.data()));
    for (Color& pixel : drawings) {
      uint8_t rgba[4];
      std::memcpy(rgba, &pixel, sizeof rgba);
      pixel = Rgb(rgba[0], rgba[1], rgba[2]);
    }
    return TextImageFromDrawings(box.width, box.height, drawings.data(), drawings.data() + count, box.width);
  }

  Size Measure(const Font& font, const std::u16string& text) override {
    const std::string css = ToUtf8(web::CssFont(font));
    return Size{pomu_js_measure_text(ToUtf8(text).c_str(), css.c_str()), LineHeight(font, css)};
  }

  // The faces the settings page offers (the Windows Mincho and Gothic families): each is
  // drawn with a Japanese face of its kind where the system lacks it.
  std::vector<std::u16string> InstalledFonts() override { return web::OfferedFonts(); }

 private:
  // A font without metrics (none of its faces loaded) takes a quarter more than its size.
  static int LineHeight(const Font& font, const std::string& css) {
    const int height = pomu_js_font_height(css.c_str());
    return height > 0 ? height : font.height + font.height / 4;
  }
};

}  // namespace

TextRaster& Texts() {
  static CanvasTextRaster raster;
  return raster;
}

}  // namespace platform
