// The installer window's layout fitted to its captions: the design at the monitor's DPI is
// the least, and a face a little wider than the one it was drawn for grows the label, the
// buttons and the window instead of running into their edges.
#include <algorithm>
#include <cstdlib>

#include "installer/setup_form.h"
#include "platform/controls/caption_fit.h"
#include "platform/forms/dpi_scale.h"

namespace installer {
namespace {

platform::Font FontOf(const FontDesign& design) {
  platform::Font font;
  font.name = design.name;
  font.height = design.height;
  font.style = design.bold ? platform::kBold : 0;
  font.color = design.color;
  return font;
}

}  // namespace

FormDesign FittedDesign(const FormDesign& scaled, const CaptionNeeds& needs) {
  FormDesign fitted = scaled;
  ControlPlace& label = fitted.label1;
  ControlPlace& inst = fitted.buttonInst;
  ControlPlace& cancel = fitted.buttonCancel;
  // The label's left margin is the window's margin for text; the label keeps it on the right.
  const int margin = label.left;
  label.width = needs.label1.width;
  label.height = needs.label1.height;

  // Both buttons take the larger of what either needs, and never less than designed.
  const int width = std::max({inst.width, cancel.width, needs.buttonInst.width, needs.buttonCancel.width});
  const int height = std::max({inst.height, cancel.height, needs.buttonInst.height, needs.buttonCancel.height});
  const bool buttonsGrow = width != inst.width || width != cancel.width || height != inst.height ||
                           height != cancel.height;

  // The row's gap, and where it stands about the window's centre (twice the centre's offset,
  // so an odd offset stays exact).
  const int gap = cancel.left - (inst.left + inst.width);
  const int rowWidth = 2 * width + gap;
  const int offset2 = inst.left + cancel.left + cancel.width - scaled.clientWidth;
  fitted.clientWidth = std::max({scaled.clientWidth, label.left + label.width + margin,
                                 rowWidth + 2 * margin + std::abs(offset2)});
  if (buttonsGrow || fitted.clientWidth != scaled.clientWidth) {
    const int left = std::clamp((fitted.clientWidth - rowWidth + offset2) / 2, margin,
                                fitted.clientWidth - margin - rowWidth);
    inst.left = left;
    cancel.left = left + width + gap;
    inst.width = cancel.width = width;
  }

  // Below the label's text the buttons keep the margin; the window's bottom margin stays.
  const int bottomMargin = scaled.clientHeight - (scaled.buttonInst.top + scaled.buttonInst.height);
  const int top = std::max(inst.top, label.top + label.height + margin);
  if (top != inst.top || height != inst.height) {
    inst.top = cancel.top = top;
    inst.height = cancel.height = height;
    fitted.clientHeight = std::max(scaled.clientHeight, top + height + bottomMargin);
  }
  return fitted;
}

FormDesign LaidOutDesign(const FormDesign& design, const std::u16string& label1Caption, int dpi) {
  const FormDesign scaled = ScaledDesign(design, dpi);
  CaptionNeeds needs;
  if (!label1Caption.empty()) needs.label1 = platform::MeasureLines(FontOf(scaled.label1Font), label1Caption);
  needs.buttonInst = platform::ButtonNeeds(FontOf(scaled.buttonFont), kInstallCaption, dpi);
  needs.buttonCancel = platform::ButtonNeeds(FontOf(scaled.buttonFont), kCancelCaption, dpi);
  return FittedDesign(scaled, needs);
}

}  // namespace installer
