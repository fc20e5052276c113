// How much room a caption needs in its control, measured in the control's real font at the
// DPI it is shown at. The forms are drawn for one face's metrics; another face that is a
// little wider (the fonts a system maps a missing face to) must not push a caption against
// its control's edge, so a control too small for its caption is grown to this room, and one
// large enough keeps its designed size.
#pragma once
#include <string>

#include "platform/forms/canvas.h"
#include "platform/base/geometry.h"

namespace platform {

// Room beside a caption in 96-DPI design pixels; scaled with the DPI like the rest.
constexpr int kButtonTextMargin = 8;  // each side of a push button's caption: clear of its
                                      // 3-D edge and of the focus rectangle inset 4 pixels
constexpr int kButtonTextPadding = 4; // above and below it
constexpr int kCheckMarkRoom = 13 + 4;  // a check box's mark and the gap before its caption
constexpr int kCheckTextMargin = 4;     // after its caption, where the focus rectangle goes

// The extent of a caption whose lines a lone "\r", "\r\n" or "\n" breaks: the widest
// line's width and the lines' heights together.
Size MeasureLines(const Font& font, const std::u16string& text);

// The least size a control needs for `caption` in `font` (already at the shown DPI).
Size ButtonNeeds(const Font& font, const std::u16string& caption, int dpi);
Size CheckBoxNeeds(const Font& font, const std::u16string& caption, int dpi);

// `box` grown to at least `needs`, to the right and downwards: its left and top edges stay
// where the design aligns them with their neighbours.
Rect GrownRightwards(const Rect& box, const Size& needs);

}  // namespace platform
