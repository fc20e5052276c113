/*
 * Converts between 96-DPI design pixels and a monitor's pixels. Rectangles, sizes and fonts all go
 * through ScaleLength, which multiplies in 64 bits before its single rounded division, so the
 * product cannot overflow an int.
 */
#include "platform/forms/dpi_scale.h"

#include "platform/backend.h"

namespace platform {
namespace {

int Effective(int dpi) { return dpi > 0 ? dpi : kDesignDpi; }

long long RoundedDivide(long long value, long long divisor) {
  // Integer division truncates toward zero, so a negative value is negated, rounded and negated
  // back: at 144 DPI, 5 becomes 8 and -5 becomes -8.
  return value >= 0 ? (value + divisor / 2) / divisor : -((-value + divisor / 2) / divisor);
}

}  // namespace

int ScaleLength(int length, int dpi) {
  return static_cast<int>(RoundedDivide(static_cast<long long>(length) * Effective(dpi), kDesignDpi));
}

int UnscaleLength(int length, int dpi) {
  const int effective = Effective(dpi);
  return static_cast<int>(RoundedDivide(static_cast<long long>(length) * kDesignDpi, effective));
}

Rect ScaleRect(const Rect& rect, int dpi) {
  const int left = ScaleLength(rect.left, dpi), top = ScaleLength(rect.top, dpi);
  // At 144 DPI, left 1 and width 1 give edges 2 and 3, so width 1, where scaling the width alone
  // would give 2.
  return Rect{left, top, ScaleLength(rect.right(), dpi) - left, ScaleLength(rect.bottom(), dpi) - top};
}

Size ScaleSize(const Size& size, int dpi) { return Size{ScaleLength(size.width, dpi), ScaleLength(size.height, dpi)}; }

Font ScaleFont(const Font& font, int dpi) {
  Font scaled = font;
  scaled.height = ScaleLength(font.height, dpi);
  return scaled;
}

int PrimaryMonitorDpi() {
  for (const MonitorInfo& monitor : DesktopServices().Monitors())
    if (monitor.primary) return Effective(monitor.dpi);
  return kDesignDpi;
}

}  // namespace platform
