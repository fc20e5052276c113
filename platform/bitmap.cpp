// Pixel operations used by every form: scaling, keyed copies and fills.
#include "platform/bitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

// Negative sizes count as zero, and the product is formed in size_t, so a large picture does not
// overflow int.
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

namespace {

// Asks for the source pixels of a row a few rows ahead. A repaint mostly comes after the
// program has slept, when a large picture's rows are no longer in the cache, and rows a
// screen width apart are too far apart for the processor to fetch ahead by itself: without
// this, copying a small area waits for each row's memory in turn.
inline void PrefetchRow(const Color* row, int width) {
  const char* p = reinterpret_cast<const char*>(row);
  const char* end = reinterpret_cast<const char*>(row + width);
  for (; p < end; p += 64) __builtin_prefetch(p);
  __builtin_prefetch(end - 1);
}

constexpr int kRowsAhead = 8;

}  // namespace

void DrawBitmap(const PixelView& dst, const Bitmap& src, int x, int y, const Rect& clip) {
  Rect area = Intersect(Intersect(Rect{x, y, src.width(), src.height()}, clip), dst.Area());
  if (area.empty()) return;
  auto sourceRow = [&](int row) { return src.data() + static_cast<size_t>(row - y) * src.width() + (area.left - x); };
  for (int row = area.top; row < std::min(area.top + kRowsAhead, area.bottom()); ++row)
    PrefetchRow(sourceRow(row), area.width);
  for (int row = area.top; row < area.bottom(); ++row) {
    if (row + kRowsAhead < area.bottom()) PrefetchRow(sourceRow(row + kRowsAhead), area.width);
    const Color* s = sourceRow(row);
    std::copy(s, s + area.width, &dst.at(area.left, row));
  }
}

void DrawStretched(const PixelView& dst, const Bitmap& src, const Rect& to, const Rect& clip) {
  if (src.empty() || to.empty()) return;
  const Rect area = Intersect(Intersect(to, clip), dst.Area());
  if (area.empty()) return;
  // The source column of each column of the area, as Scaled picks it.
  std::vector<int> sourceX(static_cast<size_t>(area.width));
  for (int x = 0; x < area.width; ++x)
    sourceX[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(area.left - to.left + x) * src.width() / to.width);
  for (int row = area.top; row < area.bottom(); ++row) {
    const int sourceY = static_cast<int>(static_cast<int64_t>(row - to.top) * src.height() / to.height);
    const Color* s = src.data() + static_cast<size_t>(sourceY) * src.width();
    Color* d = &dst.at(area.left, row);
    for (int x = 0; x < area.width; ++x) d[x] = s[sourceX[static_cast<size_t>(x)]];
  }
}

OpaqueRuns::OpaqueRuns(const Bitmap& picture, Color key) {
  rowStart_.reserve(static_cast<size_t>(picture.height()) + 1);
  for (int y = 0; y < picture.height(); ++y) {
    rowStart_.push_back(runs_.size());
    const Color* row = picture.data() + static_cast<size_t>(y) * picture.width();
    for (int x = 0; x < picture.width();) {
      while (x < picture.width() && (row[x] & 0xFFFFFF) == key) ++x;
      const int begin = x;
      while (x < picture.width() && (row[x] & 0xFFFFFF) != key) ++x;
      if (x > begin) runs_.push_back(Run{begin, x});
    }
  }
  rowStart_.push_back(runs_.size());
}

void OpaqueRuns::Draw(const PixelView& dst, const Bitmap& picture, int x, int y, const Rect& clip) const {
  Rect area = Intersect(Intersect(Rect{x, y, picture.width(), picture.height()}, clip), dst.Area());
  if (area.empty() || rowStart_.size() != static_cast<size_t>(picture.height()) + 1) return;
  const int left = area.left - x, right = area.right() - x;  // picture columns inside the area
  for (int row = area.top; row < area.bottom(); ++row) {
    const size_t r = static_cast<size_t>(row - y);
    const Color* s = picture.data() + r * picture.width();
    Color* d = &dst.at(area.left, row);
    for (size_t i = rowStart_[r]; i < rowStart_[r + 1]; ++i) {
      const int begin = std::max(runs_[i].begin, left), end = std::min(runs_[i].end, right);
      if (begin < end) std::memcpy(d + (begin - left), s + begin, static_cast<size_t>(end - begin) * sizeof(Color));
    }
  }
}

// Overwrites without blending; parts of `rect` outside the view are cut off first.
void FillRect(const PixelView& dst, const Rect& rect, Color color) {
  Rect area = Intersect(rect, dst.Area());
  for (int row = area.top; row < area.bottom(); ++row) std::fill_n(&dst.at(area.left, row), area.width, color);
}

}  // namespace platform
