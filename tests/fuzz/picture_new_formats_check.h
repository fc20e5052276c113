// What the fuzz programs of the WebP, HEIC and AVIF decoders check: a decoded picture is
// sane (picture_check.h), and the same input decoded for a small fit is decoded too, each
// side divided by the largest whole factor that covers the fit. Its pixels are not compared
// with the full picture's blocks: libwebp scales with its own filter, and a picture with a
// colour profile is converted after it is reduced, where a curve of block averages is not
// the average of the curve.
#pragma once
#include <string_view>

#include "picture_check.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_reduce.h"

namespace fuzzing {

// Whether the bytes may hold a colour description the decoders act on (PNG's gAMA, cHRM
// and iCCP chunks; the other formats are checked by size only anyway).
inline bool MayConvertColours(std::string_view bytes) {
  return bytes.find("gAMA") != std::string_view::npos || bytes.find("cHRM") != std::string_view::npos ||
         bytes.find("iCCP") != std::string_view::npos;
}

using WholeFileDecoder = bool (*)(std::string_view, platform::Bitmap&, platform::PixelLayout, platform::Size,
                                  platform::PictureRefusal*);

inline void CheckWholeFileDecoder(const uint8_t* data, size_t size, WholeFileDecoder decode) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::Bitmap picture, reduced;
  const bool decoded = decode(bytes, picture, platform::PixelLayout::kFourBytes, platform::Size{}, nullptr);
  if (decoded) CheckDecodedPicture(picture);
  const platform::Size fit = FitFrom(data, size);
  // The reduced picture in three bytes a pixel, as the screen asks for it, then checked in
  // four (the checks read Colors), by size, as for a turned picture (picture_check.h).
  const bool reducedDecoded = decode(bytes, reduced, platform::PixelLayout::kThreeBytes, fit, nullptr);
  if (reducedDecoded) reduced = platform::WithLayout(std::move(reduced), platform::PixelLayout::kFourBytes);
  CheckReducedPicture(decoded, picture, reducedDecoded, reduced, fit, Reduction::kTurnedBlocks);
}

}  // namespace fuzzing
