// Any picture file: the decoder is picked by the file's first bytes.
#include <string_view>

#include "picture_check.h"
#include "picture_new_formats_check.h"
#include "platform/pictures/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::Bitmap picture, reduced;
  const bool decoded = platform::DecodePicture(bytes, picture);
  if (decoded) fuzzing::CheckDecodedPicture(picture);
  const platform::Size fit = fuzzing::FitFrom(data, size);
  const bool reducedDecoded = platform::DecodePicture(bytes, reduced, platform::PixelLayout::kFourBytes, fit);
  // JPEG is scaled by libjpeg. BMP and PNG reduce to block averages, unless a PNG is turned
  // after its reduction (an eXIf chunk) or its colours are converted after it; those, and
  // WebP (libwebp's own scaling), HEIC and AVIF, are checked by their size.
  const bool bmpOrPng = bytes.size() >= 4 && (bytes.substr(0, 2) == "BM" || bytes.substr(1, 3) == "PNG");
  const fuzzing::Reduction reduction =
      size > 0 && data[0] == 0xFF ? fuzzing::Reduction::kScaled
      : !bmpOrPng || bytes.find("eXIf") != std::string_view::npos || fuzzing::MayConvertColours(bytes)
          ? fuzzing::Reduction::kTurnedBlocks
          : fuzzing::Reduction::kBlockAverages;
  fuzzing::CheckReducedPicture(decoded, picture, reducedDecoded, reduced, fit, reduction);
  return 0;
}
