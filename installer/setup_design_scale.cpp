// The installer window's design at a monitor's DPI, through the same scaling as the dialogs.
#include "installer/setup_form.h"
#include "platform/forms/dpi_scale.h"

namespace installer {
namespace {

// Scales the form's measurements for a DPI by passing each place, font height and the client size
// through the platform's dialog scaling. ScaledDesign applies the two helpers member by member and
// leaves its input unchanged.
ControlPlace Scaled(const ControlPlace& place, int dpi) {
  const platform::Rect r = platform::ScaleRect(platform::Rect{place.left, place.top, place.width, place.height}, dpi);
  return ControlPlace{r.left, r.top, r.width, r.height};
}

FontDesign Scaled(FontDesign font, int dpi) {
  font.height = platform::ScaleLength(font.height, dpi);
  return font;
}

}  // namespace

FormDesign ScaledDesign(const FormDesign& design, int dpi) {
  // Starting from a full copy carries over what has no size, such as the background; a new
  // measurement added to FormDesign stays unscaled until it gets its own line here.
  FormDesign scaled = design;
  const platform::Size client = platform::ScaleSize(platform::Size{design.clientWidth, design.clientHeight}, dpi);
  scaled.clientWidth = client.width;
  scaled.clientHeight = client.height;
  scaled.font = Scaled(design.font, dpi);
  scaled.label1 = Scaled(design.label1, dpi);
  scaled.label1Font = Scaled(design.label1Font, dpi);
  scaled.buttonInst = Scaled(design.buttonInst, dpi);
  scaled.buttonCancel = Scaled(design.buttonCancel, dpi);
  scaled.buttonFont = Scaled(design.buttonFont, dpi);
  return scaled;
}

}  // namespace installer
