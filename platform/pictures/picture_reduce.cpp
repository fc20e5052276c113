// Block averages of picture rows, summed a row at a time.
#include "platform/pictures/picture_reduce.h"

#include <algorithm>

namespace platform {

int ReductionFactor(int64_t width, int64_t height, Size fit, int limit) {
  if (fit.width <= 0 || fit.height <= 0 || width <= 0 || height <= 0) return 1;
  // The reduced side shrinks as the factor grows, so the largest factor that still covers
  // the fit is found by counting down.
  for (int factor = limit; factor > 1; --factor)
    if (ReducedLength(width, factor) >= fit.width && ReducedLength(height, factor) >= fit.height) return factor;
  return 1;
}

PictureReducer::PictureReducer(int width, int height, int factor, int bytesPerPixel, Bitmap& out)
    : width_(width),
      height_(height),
      factor_(factor),
      bytesPerPixel_(bytesPerPixel),
      out_(out),
      columnSums_(static_cast<size_t>(width) * bytesPerPixel, 0),
      outRow_(static_cast<size_t>(ReducedLength(width, factor))) {}

void PictureReducer::AddRow(int y, const uint8_t* pixels) {
  // One add per byte, over the whole row at once: the compiler makes this a vector loop,
  // which keeps a 48-megapixel file's 145 MB of pixels cheap.
  uint32_t* sums = columnSums_.data();
  const size_t count = columnSums_.size();
  for (size_t i = 0; i < count; ++i) sums[i] += pixels[i];
  const int blockRow = y / factor_;
  const int rowsInBlock = std::min(factor_, height_ - blockRow * factor_);
  if (++rowsAdded_ < rowsInBlock) return;
  EmitBlockRow(blockRow, rowsInBlock);
  std::fill(columnSums_.begin(), columnSums_.end(), 0u);
  rowsAdded_ = 0;
}

void PictureReducer::EmitBlockRow(int blockRow, int rows) {
  const uint32_t* sums = columnSums_.data();
  const size_t step = static_cast<size_t>(bytesPerPixel_);
  for (size_t x = 0; x < outRow_.size(); ++x) {
    const size_t first = x * static_cast<size_t>(factor_);
    const size_t last = std::min(first + static_cast<size_t>(factor_), static_cast<size_t>(width_));
    uint64_t blue = 0, green = 0, red = 0;
    for (size_t column = first; column < last; ++column) {
      blue += sums[column * step];
      green += sums[column * step + 1];
      red += sums[column * step + 2];
    }
    const uint64_t pixels = (last - first) * static_cast<uint64_t>(rows), half = pixels / 2;
    outRow_[x] = Rgb(static_cast<uint8_t>((red + half) / pixels), static_cast<uint8_t>((green + half) / pixels),
                     static_cast<uint8_t>((blue + half) / pixels));
  }
  out_.SetRow(blockRow, outRow_.data());
}

Bitmap ReducedPicture(const Bitmap& picture, int factor, PixelLayout layout) {
  Bitmap out(ReducedLength(picture.width(), factor), ReducedLength(picture.height(), factor), UninitializedPixels{},
             layout);
  PictureReducer reducer(picture.width(), picture.height(), factor, 4, out);
  std::vector<Color> row(static_cast<size_t>(picture.width()));
  for (int y = 0; y < picture.height(); ++y) {
    picture.CopyRow(y, row.data());
    reducer.AddRow(y, row.data());
  }
  return out;
}

}  // namespace platform
