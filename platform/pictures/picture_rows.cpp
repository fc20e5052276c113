// Decoded rows of any byte order to Colors, then stored or reduced.
#include "platform/pictures/picture_rows.h"

#include <new>
#include <vector>

#include "platform/pictures/picture.h"
#include "platform/pictures/picture_reduce.h"

namespace platform {
namespace {

// One channel over black: the share of it the alpha lets through, rounded as Windows'
// alpha blending does (and the PNG decoder).
inline uint32_t OverBlack(uint32_t channel, uint32_t alpha) {
  // Divides by 255 with rounding, using shifts only: channel 255 at alpha 128 gives v = 32768,
  // then (32768 + 128) >> 8 = 128.
  const uint32_t v = channel * alpha + 128;
  return (v + (v >> 8)) >> 8;
}

void RowToColors(const uint8_t* p, int width, RowFormat format, Color* row) {
  const bool rgbOrder = format == RowFormat::kRgb || format == RowFormat::kRgba;
  // kBgrx is left out although it also steps four bytes, so colours already over black are not
  // darkened a second time.
  const bool alpha = format == RowFormat::kRgba || format == RowFormat::kBgra;
  const size_t step = format == RowFormat::kRgb || format == RowFormat::kBgr ? 3 : 4;
  for (int x = 0; x < width; ++x, p += step) {
    uint32_t r = rgbOrder ? p[0] : p[2], g = p[1], b = rgbOrder ? p[2] : p[0];
    if (alpha && p[3] != 0xFF) {
      r = OverBlack(r, p[3]);
      g = OverBlack(g, p[3]);
      b = OverBlack(b, p[3]);
    }
    // Blue lands in the low byte, so on a little-endian machine the Color's bytes run blue, green,
    // red, as PictureReducer reads them.
    row[x] = (r << 16) | (g << 8) | b;
  }
}

}  // namespace

bool PictureFromRows(const uint8_t* pixels, size_t stride, int width, int height, RowFormat format, Size fit,
                     PixelLayout layout, Bitmap& out) {
  if (!pixels || width <= 0 || height <= 0) return false;
  // A 4000 x 3000 picture with a fit of 1920 x 1080 gets 2: a factor of 3 would leave 1334
  // columns, too few.
  const int factor = ReductionFactor(width, height, fit, static_cast<int>(kMaxPictureSide));
  try {
    Bitmap result(ReducedLength(width, factor), ReducedLength(height, factor), UninitializedPixels{}, layout);
    std::vector<Color> row(static_cast<size_t>(width));
    if (factor > 1) {
      // Four bytes a pixel whatever `format` is, because the reducer is fed converted Colors, not
      // source rows.
      PictureReducer reducer(width, height, factor, 4, result);
      for (int y = 0; y < height; ++y) {
        RowToColors(pixels + static_cast<size_t>(y) * stride, width, format, row.data());
        reducer.AddRow(y, row.data());
      }
    } else {
      for (int y = 0; y < height; ++y) {
        RowToColors(pixels + static_cast<size_t>(y) * stride, width, format, row.data());
        result.SetRow(y, row.data());
      }
    }
    // Moved only once every row is in, so a failed allocation above leaves `out` as it was.
    out = std::move(result);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace platform
