// Band-by-band composition of a form's paint. See band_compositor.h.
#include "platform/forms/band_compositor.h"

#include <algorithm>

#include "platform/forms/form.h"

namespace platform {

// A width of 1920 gives 65536 / 1920 = 34 rows. The inner max avoids dividing by zero, and the
// outer one keeps Compose's loop advancing.
int BandCompositor::BandRows(int width) { return std::max(1, kBandPixels / std::max(width, 1)); }

void BandCompositor::Compose(Form& form, const Rect& area, FormHost& window) {
  if (area.empty()) return;
  if (pixels_.empty()) pixels_.resize(kBandPixels);
  const int rows = BandRows(area.width);
  for (int top = area.top; top < area.bottom(); top += rows) {
    // Set before Paint, because Pixels() and PaintText take their position and clipping from
    // band_. The last band takes what is left: 100 rows in steps of 34 make 34, 34 and 32.
    band_ = Rect{area.left, top, area.width, std::min(rows, area.bottom() - top)};
    form.Paint(*this, band_);
    window.PresentBand(Pixels());
  }
}

PixelView BandCompositor::Pixels() {
  return PixelView{pixels_.data(), band_.width, band_.height, band_.width, band_.left, band_.top};
}

void BandCompositor::PaintText(const Rect& box, const Rect& clip, const std::u16string& text, const Font& font,
                               TextAlign align, bool wordWrap) {
  Rect area = Intersect(Intersect(box, clip), band_);
  if (area.empty() || text.empty()) return;
  // Asked for with the whole box's size, not the band's, so a caption that spans several bands
  // makes the same request in each.
  const TextImage& image = textCache_.Get(box.width, box.height, text, font, align, wordWrap);
  const Rect ink{box.left + image.ink.left, box.top + image.ink.top, image.ink.width, image.ink.height};
  area = Intersect(area, ink);
  if (area.empty()) return;
  const PixelView view = Pixels();
  for (int y = area.top; y < area.bottom(); ++y) {
    // Both arrays hold only the ink rectangle, ink.width entries per row, hence the offsets from
    // ink.top and ink.left.
    const size_t row = static_cast<size_t>(y - ink.top) * ink.width;
    const Color* coverage = &image.coverage[row];
    const Color* colour = &image.overBlack[row];
    Color* d = &view.at(area.left, y);
    for (int x = area.left; x < area.right(); ++x, ++d) {
      const Color a = coverage[x - ink.left];
      if (a == 0) continue;
      *d = BlendOver(*d, a, colour[x - ink.left]);
    }
  }
}

}  // namespace platform
