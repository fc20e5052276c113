// Paints an area of a form band by band into one small buffer and hands each finished band
// to the form's window (FormHost::PresentBand). The buffer holds one band at a time, its
// rows as wide as the band, so it stays at a quarter of a megabyte even for the full-screen
// first frame (a full-screen buffer would cost eight megabytes of fresh memory and its
// page faults at every start; more bands cost only more, equally cheap, copies), and a
// small repaint, a falling ball, uses a few contiguous kilobytes of it, which stay in the
// cache from one step to the next. Every paint composes its whole area from the controls,
// so nothing needs to be kept between paints.
#pragma once
#include <vector>

#include "platform/pictures/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/text/text_cache.h"

namespace platform {

class Form;
class FormHost;

class BandCompositor : public Canvas {
 public:
  static constexpr int kBandPixels = 64 * 1024;

  // Rows of a band for a paint this wide.
  static int BandRows(int width);
  // Composes `area` of `form` (its client coordinates) band by band, presenting each.
  void Compose(Form& form, const Rect& area, FormHost& window);

  PixelView Pixels() override;
  // Captions come from the cache of rasterised captions and are blended over the band.
  void PaintText(const Rect& box, const Rect& clip, const std::u16string& text, const Font& font, TextAlign align,
                 bool wordWrap) override;

 private:
  std::vector<Color, PixelAllocator<Color>> pixels_;  // made at the first paint
  Rect band_;
  TextCache textCache_;
};

}  // namespace platform
