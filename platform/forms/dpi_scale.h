// Scaling a form designed at 96 DPI to the DPI of the monitor it is shown on. The forms
// keep their design in 96-DPI pixels; the backends place windows, paint and pick fonts in
// the pixels these functions give. At 96 DPI every value is returned unchanged.
#pragma once
#include "platform/forms/canvas.h"
#include "platform/base/geometry.h"

namespace platform {

constexpr int kDesignDpi = 96;

// A length in design pixels at `dpi`, rounded to the nearest pixel (halves away from
// zero). A DPI that is not positive counts as 96.
int ScaleLength(int length, int dpi);
// The inverse, for a point the user pointed at on the scaled window.
int UnscaleLength(int length, int dpi);
// A rectangle's edges are scaled, not its size, so controls that touch or nest at design
// size still touch or nest after scaling, and nothing inside the client area leaves it.
Rect ScaleRect(const Rect& rect, int dpi);
Size ScaleSize(const Size& size, int dpi);
// The character height is scaled; name, style and colour stay.
Font ScaleFont(const Font& font, int dpi);

// The DPI of the primary monitor, where the forms are centred when they open.
int PrimaryMonitorDpi();

}  // namespace platform
