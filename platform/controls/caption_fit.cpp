/*
 * Works out the room a caption takes from its measured text plus the margins of its kind of
 * control, and grows a box to that room. The font comes in at the shown DPI already, so only the
 * margins go through ScaleLength; scaling the text as well would count the DPI twice.
 */
#include "platform/controls/caption_fit.h"

#include <algorithm>

#include "platform/forms/dpi_scale.h"

namespace platform {

Size MeasureLines(const Font& font, const std::u16string& text) {
  Size total;
  size_t start = 0;
  for (;;) {
    size_t end = text.find_first_of(u"\r\n", start);
    const std::u16string line = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    // An empty line still takes a line's height, as it does when drawn.
    const Size extent = MeasureText(font, line.empty() ? std::u16string(u" ") : line);
    total.width = std::max(total.width, line.empty() ? 0 : extent.width);
    total.height += extent.height;
    if (end == std::u16string::npos) break;
    // Skips "\r\n" as a single break, so "a\r\nb" has two lines, not three. A break at the very
    // end still leaves an empty last line that adds its height.
    start = end + (text.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
  }
  return total;
}

Size ButtonNeeds(const Font& font, const std::u16string& caption, int dpi) {
  const Size text = MeasureText(font, caption);
  return Size{text.width + 2 * ScaleLength(kButtonTextMargin, dpi),
              text.height + 2 * ScaleLength(kButtonTextPadding, dpi)};
}

Size CheckBoxNeeds(const Font& font, const std::u16string& caption, int dpi) {
  const Size text = MeasureText(font, caption);
  return Size{ScaleLength(kCheckMarkRoom, dpi) + text.width + ScaleLength(kCheckTextMargin, dpi), text.height};
}

Rect GrownRightwards(const Rect& box, const Size& needs) {
  return Rect{box.left, box.top, std::max(box.width, needs.width), std::max(box.height, needs.height)};
}

}  // namespace platform
