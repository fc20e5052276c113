// Pixel operations used by every form: scaling, keyed copies and fills.
#include "platform/bitmap.h"

#include <algorithm>

namespace platform {

Bitmap::Bitmap(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

Bitmap::Bitmap(int width, int height, UninitializedPixels)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(static_cast<size_t>(width_) * height_) {}

Bitmap Bitmap::Scaled(int width, int height) const {
  if (empty() || width <= 0 || height <= 0) return Bitmap(width, height);
  Bitmap out(width, height, UninitializedPixels{});
  std::vector<int> sourceX(width);
  for (int x = 0; x < width; ++x) sourceX[x] = static_cast<int>(static_cast<int64_t>(x) * width_ / width);
  for (int y = 0; y < height; ++y) {
    const Color* srcRow = &pixels_[static_cast<size_t>(static_cast<int64_t>(y) * height_ / height) * width_];
    Color* dstRow = &out.pixels_[static_cast<size_t>(y) * width];
    for (int x = 0; x < width; ++x) dstRow[x] = srcRow[sourceX[x]];
  }
  return out;
}

void DrawBitmap(const PixelView& dst, const Bitmap& src, int x, int y, const Rect& clip, bool useKey, Color key) {
  Rect area = Intersect(Intersect(Rect{x, y, src.width(), src.height()}, clip), dst.Area());
  if (area.empty()) return;
  for (int row = area.top; row < area.bottom(); ++row) {
    const Color* s = src.data() + static_cast<size_t>(row - y) * src.width() + (area.left - x);
    Color* d = &dst.at(area.left, row);
    if (!useKey) {
      std::copy(s, s + area.width, d);
    } else {
      for (int i = 0; i < area.width; ++i)
        if ((s[i] & 0xFFFFFF) != key) d[i] = s[i];
    }
  }
}

void FillRect(const PixelView& dst, const Rect& rect, Color color) {
  Rect area = Intersect(rect, dst.Area());
  for (int row = area.top; row < area.bottom(); ++row) std::fill_n(&dst.at(area.left, row), area.width, color);
}

}  // namespace platform
