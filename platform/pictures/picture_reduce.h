// Pictures reduced while they are read. A background is drawn stretched to the screen, so
// a photo many times larger than the screen only needs a picture that still covers the
// screen: decoders divide such a picture by a whole factor as its rows arrive, and the
// full-size picture is never held. Each pixel of the result is the average of the block
// of pixels it stands for (the last column and row of blocks may be cut short by the
// picture's edge), as libjpeg's scaled decoding gives for JPEG files.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/pictures/bitmap.h"
#include "platform/base/geometry.h"

namespace platform {

// The largest whole factor up to `limit` by which a width x height picture can be divided
// (each side rounded up) and still be at least `fit` in both directions. A fit of 0 (or
// less) in either direction asks for the full size: 1.
int ReductionFactor(int64_t width, int64_t height, Size fit, int limit);
// `length` divided by `factor`, rounded up: a side of the reduced picture.
inline int ReducedLength(int64_t length, int factor) { return static_cast<int>((length + factor - 1) / factor); }

// Adds rows of a width x height picture into `out`, which must be ReducedLength of each
// side in size (in either layout). Rows may come top-down or bottom-up, but the rows of one
// block come one after another, as a file stores them. Each row holds `bytesPerPixel`
// bytes a pixel, blue, green and red first: a file's three-byte rows, or Colors (four).
class PictureReducer {
 public:
  PictureReducer(int width, int height, int factor, int bytesPerPixel, Bitmap& out);
  void AddRow(int y, const uint8_t* pixels);
  void AddRow(int y, const Color* pixels) { AddRow(y, reinterpret_cast<const uint8_t*>(pixels)); }

 private:
  void EmitBlockRow(int blockRow, int rows);

  const int width_, height_, factor_, bytesPerPixel_;
  Bitmap& out_;
  std::vector<uint32_t> columnSums_;  // the rows of the block row so far, per pixel and byte
  std::vector<Color> outRow_;
  int rowsAdded_ = 0;
};

// A whole decoded picture reduced by `factor`, for decoders that cannot give their rows in
// order (run-length BMP, interlaced PNG).
Bitmap ReducedPicture(const Bitmap& picture, int factor, PixelLayout layout);

}  // namespace platform
