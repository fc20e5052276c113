// Pictures from decoders that hand over their whole decoded image at once (libheif,
// libavif, libwebp): its rows become a Bitmap in the asked layout, reduced for the fit as
// they are read (picture_reduce.h), with any alpha composited over black as for PNG.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/geometry.h"
#include "platform/pictures/bitmap.h"

namespace platform {

// The byte order of a decoded pixel. kBgrx: blue, green, red and a fourth byte that is
// ignored (colours already over black, such as libwebp's premultiplied output).
enum class RowFormat { kRgb, kRgba, kBgr, kBgra, kBgrx };

// Fills `out` from `height` rows of `width` pixels, `stride` bytes apart. The whole
// factor is the largest that still covers `fit` (none without a fit). False, with `out`
// untouched, when the memory for the result cannot be had.
bool PictureFromRows(const uint8_t* pixels, size_t stride, int width, int height, RowFormat format, Size fit,
                     PixelLayout layout, Bitmap& out);

}  // namespace platform
