// Where a dialog's controls go at its DPI: the design scaled, and grown where the caption in
// the real font at that DPI needs more room than the design gave it.
#include <algorithm>

#include "platform/controls/caption_fit.h"
#include "platform/controls/dialog_form.h"

namespace platform {
namespace {

// The least margin a grown control keeps to the client area's right and bottom edges (the
// design's own margin where that is smaller).
constexpr int kGrownMargin = 8;

bool HasLineBreak(const std::u16string& text) { return text.find_first_of(u"\r\n") != std::u16string::npos; }

// How much taller each item of a radio group must be for the tallest caption to fit it.
int RadioItemGrowth(const DialogForm& form, const RadioGroup& group) {
  const Font font = form.ScaledFont(group);
  int growth = 0;
  for (size_t i = 0; i < group.Items().size(); ++i) {
    const int height = ScaleRect(group.ItemBounds(int(i)), form.Dpi()).height;
    growth = std::max(growth, CheckBoxNeeds(font, group.Items()[i], form.Dpi()).height - height);
  }
  return growth;
}

}  // namespace

Rect DialogForm::ScaledBounds(const WindowControl& control) const {
  const Rect scaled = ScaleRect(control.Bounds(), dpi_);
  const Font font = ScaledFont(control);
  const std::u16string& caption = control.Caption();
  switch (control.Kind()) {
    case ControlKind::Button:
      return GrownRightwards(scaled, ButtonNeeds(font, caption, dpi_));
    case ControlKind::CheckBox:
      return GrownRightwards(scaled, CheckBoxNeeds(font, caption, dpi_));
    case ControlKind::RadioGroup: {
      // Its caption sits 10 pixels in; its items 8 pixels in, 2 short of the right edge, and
      // share its height.
      const auto& group = static_cast<const RadioGroup&>(control);
      Size needs = MeasureText(font, caption);
      needs.width += Scaled(10 + kButtonTextMargin);
      for (const std::u16string& item : group.Items())
        needs.width = std::max(needs.width, CheckBoxNeeds(font, item, dpi_).width + Scaled(10));
      needs.height = scaled.height + static_cast<int>(group.Items().size()) * RadioItemGrowth(*this, group);
      return GrownRightwards(scaled, needs);
    }
    case ControlKind::Label: {
      const auto& label = static_cast<const Label&>(control);
      if (label.AutoSize()) {
        const Size text = MeasureText(font, caption.empty() ? std::u16string(u" ") : caption);
        return Rect{scaled.left, scaled.top, text.width, text.height};
      }
      // A wrapping label wraps what it is given (a path, say) at its width, but the lines
      // its designer broke it into must each fit that width and all show.
      if (label.WordWrap() && !HasLineBreak(caption)) return scaled;
      return GrownRightwards(scaled, MeasureLines(font, caption));
    }
    default:
      return scaled;
  }
}

Rect DialogForm::ScaledItemBounds(const RadioGroup& group, int index) const {
  // The items keep their scaled places and take the group's extra width, and each the
  // extra height its caption needs (moving those below it down).
  Rect item = ScaleRect(group.ItemBounds(index), dpi_);
  item.width += ScaledBounds(group).width - ScaleRect(group.Bounds(), dpi_).width;
  const int growth = RadioItemGrowth(*this, group);
  item.top += index * growth;
  item.height += growth;
  return item;
}

Size DialogForm::ScaledClientSize() const {
  Size client = ScaleSize(Size{style_.clientWidth, style_.clientHeight}, dpi_);
  const Size designed = client;
  for (const auto& owned : controls_) {
    const Rect scaled = ScaleRect(owned->Bounds(), dpi_);
    const Rect laid = ScaledBounds(*owned);
    if (laid.right() > scaled.right()) {
      const int margin = std::clamp(designed.width - scaled.right(), 0, Scaled(kGrownMargin));
      client.width = std::max(client.width, laid.right() + margin);
    }
    if (laid.bottom() > scaled.bottom()) {
      const int margin = std::clamp(designed.height - scaled.bottom(), 0, Scaled(kGrownMargin));
      client.height = std::max(client.height, laid.bottom() + margin);
    }
  }
  return client;
}

}  // namespace platform
