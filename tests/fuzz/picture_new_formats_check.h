// What the fuzz programs of the WebP, HEIC and AVIF decoders check: a decoded picture is
// sane (picture_check.h), and the same input decoded for a small fit is decoded too, at
// each side divided by the largest whole factor that covers the fit; HEIC pixels are then
// the averages of their blocks of the full picture, which libheif decodes whole.
#pragma once
#include <string_view>

#include "picture_check.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_reduce.h"

namespace fuzzing {

enum class ReducedPixels { kBlockAverages, kScaledByTheLibrary, kSizesOnly };

using WholeFileDecoder = bool (*)(std::string_view, platform::Bitmap&, platform::PixelLayout, platform::Size);

inline void CheckWholeFileDecoder(const uint8_t* data, size_t size, WholeFileDecoder decode, ReducedPixels pixels) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::Bitmap picture, reduced;
  const bool decoded = decode(bytes, picture, platform::PixelLayout::kFourBytes, platform::Size{});
  if (decoded) CheckDecodedPicture(picture);
  const platform::Size fit = FitFrom(data, size);
  const bool reducedDecoded = decode(bytes, reduced, platform::PixelLayout::kThreeBytes, fit);
  if (reducedDecoded) FUZZ_CHECK(reduced.width() > 0 && reduced.height() > 0);
  if (!decoded) return;
  FUZZ_CHECK(reducedDecoded);
  if (pixels == ReducedPixels::kBlockAverages) {
    platform::Bitmap reducedFour;
    FUZZ_CHECK(decode(bytes, reducedFour, platform::PixelLayout::kFourBytes, fit));
    CheckReducedPicture(true, picture, true, reducedFour, fit, false);
    return;
  }
  if (pixels == ReducedPixels::kSizesOnly) return;
  const int factor = platform::ReductionFactor(picture.width(), picture.height(), fit, 1 << 15);
  FUZZ_CHECK(reduced.width() == platform::ReducedLength(picture.width(), factor));
  FUZZ_CHECK(reduced.height() == platform::ReducedLength(picture.height(), factor));
}

}  // namespace fuzzing
