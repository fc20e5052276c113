// Pixel operations used by every form: scaling, keyed copies and fills.
#include "platform/pictures/bitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

// Stores pictures either as four-byte Colors or as packed three-byte pixels, and paints them onto
// a four-byte PixelView at their own size, stretched, or with one key colour left out. Each
// drawing function first intersects the target with the clip and the view, then works row by row
// in coordinates relative to the picture's own corner. Scaled and both stretching functions share
// one rule, target position times source size divided by target size, rounded down, so they pick
// the same source pixels. OpaqueRuns scans a picture once for its non-key stretches, and its draw
// calls then need no colour test.
Bitmap::Bitmap(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

// Leaves the pixels for the caller to write before anything reads them. Negative sizes become 0,
// as in the filling constructor.
Bitmap::Bitmap(int width, int height, UninitializedPixels, PixelLayout layout)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), threeBytes_(layout == PixelLayout::kThreeBytes) {
  const size_t count = static_cast<size_t>(width_) * height_;
  if (threeBytes_) {
    // One byte more than the pixels need: a four-byte load at the last pixel then still ends
    // inside the buffer. A picture of 2 by 1 takes 7 bytes, and a load at its second pixel covers
    // bytes 3 to 6.
    bytes_.resize(count * 3 + 1);
    bytes_.back() = 0;
  } else {
    pixels_.resize(count);
  }
}

// Does no bounds check; x and y must lie inside the picture. In the three-byte layout the colour's
// top byte is dropped: 0x112233 is stored as 33, 22, 11.
void Bitmap::Set(int x, int y, Color c) {
  const size_t i = static_cast<size_t>(y) * width_ + x;
  if (!threeBytes_) {
    pixels_[i] = c;
    return;
  }
  uint8_t* p = &bytes_[i * 3];
  p[0] = static_cast<uint8_t>(c);
  p[1] = static_cast<uint8_t>(c >> 8);
  p[2] = static_cast<uint8_t>(c >> 16);
}

// Reads width() Colors from the buffer, whatever the bitmap's own layout; together with CopyRow
// this lets callers handle rows without knowing how they are stored.
void Bitmap::SetRow(int y, const Color* row) {
  if (!threeBytes_) {
    std::copy(row, row + width_, &pixels_[static_cast<size_t>(y) * width_]);
    return;
  }
  uint8_t* p = ThreeByteRow(y);
  for (int x = 0; x < width_; ++x, p += 3) {
    p[0] = static_cast<uint8_t>(row[x]);
    p[1] = static_cast<uint8_t>(row[x] >> 8);
    p[2] = static_cast<uint8_t>(row[x] >> 16);
  }
}

void Bitmap::CopyRow(int y, Color* row) const {
  if (!threeBytes_) {
    const Color* s = &pixels_[static_cast<size_t>(y) * width_];
    std::copy(s, s + width_, row);
    return;
  }
  const uint8_t* p = ThreeByteRow(y);
  for (int x = 0; x < width_; ++x, p += 3) row[x] = LoadThreeBytes(p);
}

// The result has four-byte pixels even when this bitmap has three-byte ones.
Bitmap Bitmap::Scaled(int width, int height) const {
  // With nothing to sample from, or no area to fill, the answer is a bitmap of the asked size in
  // the default fill.
  if (empty() || width <= 0 || height <= 0) return Bitmap(width, height);
  Bitmap out(width, height, UninitializedPixels{});
  std::vector<int> sourceX(width);
  // Worked out once for all rows. Going from 2 columns to 4 gives 0, 0, 1, 1; the product is taken
  // in 64 bits so that large sizes do not overflow, and the result stays below width_.
  for (int x = 0; x < width; ++x) sourceX[x] = static_cast<int>(static_cast<int64_t>(x) * width_ / width);
  for (int y = 0; y < height; ++y) {
    const int sourceY = static_cast<int>(static_cast<int64_t>(y) * height_ / height);
    Color* dstRow = &out.pixels_[static_cast<size_t>(y) * width];
    if (threeBytes_) {
      const uint8_t* srcRow = ThreeByteRow(sourceY);
      for (int x = 0; x < width; ++x) dstRow[x] = LoadThreeBytes(srcRow + 3 * static_cast<size_t>(sourceX[x]));
    } else {
      const Color* srcRow = &pixels_[static_cast<size_t>(sourceY) * width_];
      for (int x = 0; x < width; ++x) dstRow[x] = srcRow[sourceX[x]];
    }
  }
  return out;
}

// A picture already in the wanted layout is handed back without conversion. Otherwise each row
// passes through a buffer of Colors, and going to three bytes loses the top byte of each pixel.
Bitmap WithLayout(Bitmap picture, PixelLayout layout) {
  if (picture.layout() == layout) return picture;
  Bitmap out(picture.width(), picture.height(), UninitializedPixels{}, layout);
  std::vector<Color> row(static_cast<size_t>(std::max(picture.width(), 0)));
  for (int y = 0; y < picture.height(); ++y) {
    picture.CopyRow(y, row.data());
    out.SetRow(y, row.data());
  }
  return out;
}

namespace {

// Asks for the source pixels of a row a few rows ahead. A repaint mostly comes after the
// program has slept, when a large picture's rows are no longer in the cache, and rows a
// screen width apart are too far apart for the processor to fetch ahead by itself: without
// this, copying a small area waits for each row's memory in turn.
inline void PrefetchBytes(const void* begin, size_t bytes) {
  const char* p = static_cast<const char*>(begin);
  const char* end = p + bytes;
  for (; p < end; p += 64) __builtin_prefetch(p);
  // The 64-byte steps start at begin, which need not be the start of a cache line, so they can
  // miss the last line. For 100 bytes from offset 60 the steps touch 60 and 124, and only this
  // call reaches the line at 128.
  __builtin_prefetch(end - 1);
}

constexpr int kRowsAhead = 8;

}  // namespace

void DrawBitmap(const PixelView& dst, const Bitmap& src, int x, int y, const Rect& clip) {
  Rect area = Intersect(Intersect(Rect{x, y, src.width(), src.height()}, clip), dst.Area());
  if (area.empty()) return;
  const bool threeBytes = src.layout() == PixelLayout::kThreeBytes;
  const size_t pixelBytes = threeBytes ? 3 : sizeof(Color);
  // Finds the source address of a destination row at the area's left edge. For a picture drawn at
  // x = 10 and clipped to start at 14, that is column 4.
  auto sourceRow = [&](int row) -> const uint8_t* {
    const size_t column = static_cast<size_t>(area.left - x);
    if (threeBytes) return src.ThreeByteRow(row - y) + column * 3;
    return reinterpret_cast<const uint8_t*>(src.data() + static_cast<size_t>(row - y) * src.width() + column);
  };
  const size_t rowBytes = static_cast<size_t>(area.width) * pixelBytes;
  // Requests the first eight rows up front, since the main loop only asks for rows eight further
  // down. With 20 rows, this covers 0 to 7 and the loop covers 8 to 19.
  for (int row = area.top; row < std::min(area.top + kRowsAhead, area.bottom()); ++row)
    PrefetchBytes(sourceRow(row), rowBytes);
  for (int row = area.top; row < area.bottom(); ++row) {
    if (row + kRowsAhead < area.bottom()) PrefetchBytes(sourceRow(row + kRowsAhead), rowBytes);
    const uint8_t* s = sourceRow(row);
    Color* d = &dst.at(area.left, row);
    if (threeBytes) {
      const int width = area.width;
      for (int i = 0; i < width; ++i) d[i] = LoadThreeBytes(s + 3 * static_cast<size_t>(i));
    } else {
      std::memcpy(d, s, rowBytes);
    }
  }
}

void DrawStretched(const PixelView& dst, const Bitmap& src, const Rect& to, const Rect& clip) {
  if (src.empty() || to.empty()) return;
  const Rect area = Intersect(Intersect(to, clip), dst.Area());
  if (area.empty()) return;
  const bool threeBytes = src.layout() == PixelLayout::kThreeBytes;
  // The source column of each column of the area, as Scaled picks it.
  std::vector<int> sourceX(static_cast<size_t>(area.width));
  for (int x = 0; x < area.width; ++x) {
    // Measured from the left edge of the whole target, not of the clipped area, so a partial
    // repaint picks the same pixels as a full one. Stretching 100 columns to 200, target column 51
    // shows source column 25 however the clip lies.
    const int column = static_cast<int>(static_cast<int64_t>(area.left - to.left + x) * src.width() / to.width);
    // For three-byte pictures the table holds byte offsets, which saves a multiplication per pixel
    // in the row loop.
    sourceX[static_cast<size_t>(x)] = threeBytes ? column * 3 : column;
  }
  for (int row = area.top; row < area.bottom(); ++row) {
    const int sourceY = static_cast<int>(static_cast<int64_t>(row - to.top) * src.height() / to.height);
    Color* d = &dst.at(area.left, row);
    if (threeBytes) {
      const uint8_t* s = src.ThreeByteRow(sourceY);
      for (int x = 0; x < area.width; ++x) d[x] = LoadThreeBytes(s + sourceX[static_cast<size_t>(x)]);
    } else {
      const Color* s = src.data() + static_cast<size_t>(sourceY) * src.width();
      for (int x = 0; x < area.width; ++x) d[x] = s[sourceX[static_cast<size_t>(x)]];
    }
  }
}

// Records for each row the half-open column ranges that differ from the key. With key K, the row K
// K A B K C gives [2, 4) and [5, 6). Pixels are compared without their top byte, so a key with a
// nonzero top byte matches none.
OpaqueRuns::OpaqueRuns(const Bitmap& picture, Color key) {
  rowStart_.reserve(static_cast<size_t>(picture.height()) + 1);
  std::vector<Color> copied(picture.layout() == PixelLayout::kThreeBytes ? static_cast<size_t>(picture.width()) : 0);
  for (int y = 0; y < picture.height(); ++y) {
    rowStart_.push_back(runs_.size());
    const Color* row = copied.data();
    if (copied.empty()) {
      row = picture.data() + static_cast<size_t>(y) * picture.width();
    } else {
      picture.CopyRow(y, copied.data());
    }
    for (int x = 0; x < picture.width();) {
      while (x < picture.width() && (row[x] & 0xFFFFFF) == key) ++x;
      const int begin = x;
      while (x < picture.width() && (row[x] & 0xFFFFFF) != key) ++x;
      // A row ending in key pixels leaves begin at the width, which is no run.
      if (x > begin) runs_.push_back(Run{begin, x});
    }
  }
  // Closing entry: the runs of row r are those from rowStart_[r] up to rowStart_[r + 1], for the
  // last row too. A row of key pixels alone has two equal entries.
  rowStart_.push_back(runs_.size());
}

void OpaqueRuns::Draw(const PixelView& dst, const Bitmap& picture, int x, int y, const Rect& clip) const {
  Rect area = Intersect(Intersect(Rect{x, y, picture.width(), picture.height()}, clip), dst.Area());
  // A picture of another height than the scanned one would index rowStart_ wrongly, so nothing is
  // drawn.
  if (area.empty() || rowStart_.size() != static_cast<size_t>(picture.height()) + 1) return;
  const int left = area.left - x, right = area.right() - x;  // picture columns inside the area
  for (int row = area.top; row < area.bottom(); ++row) {
    const size_t r = static_cast<size_t>(row - y);
    Color* d = &dst.at(area.left, row);
    const uint8_t* three = picture.ThreeByteRow(static_cast<int>(r));
    const Color* s = three ? nullptr : picture.data() + r * picture.width();
    for (size_t i = rowStart_[r]; i < rowStart_[r + 1]; ++i) {
      // Trims the run to the visible columns: [2, 10) with columns 4 to 8 visible copies [4, 8) to
      // the start of d.
      const int begin = std::max(runs_[i].begin, left), end = std::min(runs_[i].end, right);
      if (begin >= end) continue;
      if (s) {
        std::memcpy(d + (begin - left), s + begin, static_cast<size_t>(end - begin) * sizeof(Color));
      } else {
        for (int c = begin; c < end; ++c) d[c - left] = LoadThreeBytes(three + 3 * static_cast<size_t>(c));
      }
    }
  }
}

void OpaqueRuns::DrawStretched(const PixelView& dst, const Bitmap& picture, const Rect& to, const Rect& clip) const {
  if (picture.empty() || to.empty() || rowStart_.size() != static_cast<size_t>(picture.height()) + 1) return;
  const Rect area = Intersect(Intersect(to, clip), dst.Area());
  if (area.empty()) return;
  const int64_t sw = picture.width(), tw = to.width;
  // Column x of `to` picks source column x * sw / tw, so source column c is picked by the
  // columns from ceil(c * tw / sw) on: a run [begin, end) covers [first(begin), first(end)).
  auto firstPicking = [&](int column) { return static_cast<int>((column * tw + sw - 1) / sw); };
  const int left = area.left - to.left, right = area.right() - to.left;  // columns of `to` inside the area
  for (int row = area.top; row < area.bottom(); ++row) {
    const size_t r = static_cast<size_t>(static_cast<int64_t>(row - to.top) * picture.height() / to.height);
    Color* d = &dst.at(area.left, row);
    const uint8_t* three = picture.ThreeByteRow(static_cast<int>(r));
    const Color* s = three ? nullptr : picture.data() + r * picture.width();
    for (size_t i = rowStart_[r]; i < rowStart_[r + 1]; ++i) {
      // From 4 columns to 10, run [1, 2) covers target columns 3 and 4. Neighbouring runs meet
      // without gap or overlap, because one's end and the next one's begin go through the same
      // formula. When shrinking, a narrow run can come out empty and vanish.
      const int begin = std::max(firstPicking(runs_[i].begin), left), end = std::min(firstPicking(runs_[i].end), right);
      for (int x = begin; x < end; ++x) {
        const int64_t column = x * sw / tw;
        d[x - left] = s ? s[column] : LoadThreeBytes(three + 3 * column);
      }
    }
  }
}

// The rectangle may reach beyond the view; only the shared part is written.
void FillRect(const PixelView& dst, const Rect& rect, Color color) {
  Rect area = Intersect(rect, dst.Area());
  for (int row = area.top; row < area.bottom(); ++row) std::fill_n(&dst.at(area.left, row), area.width, color);
}

}  // namespace platform
