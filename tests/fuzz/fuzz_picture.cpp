// Any picture file: the decoder is picked by the file's first bytes.
#include <string_view>

#include "picture_check.h"
#include "platform/pictures/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::Bitmap picture, reduced;
  const bool decoded = platform::DecodePicture(bytes, picture);
  if (decoded) fuzzing::CheckDecodedPicture(picture);
  const platform::Size fit = fuzzing::FitFrom(data, size);
  const bool reducedDecoded = platform::DecodePicture(bytes, reduced, platform::PixelLayout::kFourBytes, fit);
  // A PNG with an eXIf chunk may be turned after its reduction.
  const fuzzing::Reduction reduction = size > 0 && data[0] == 0xFF                   ? fuzzing::Reduction::kScaled
                                       : bytes.find("eXIf") != std::string_view::npos ? fuzzing::Reduction::kTurnedBlocks
                                                                                      : fuzzing::Reduction::kBlockAverages;
  fuzzing::CheckReducedPicture(decoded, picture, reducedDecoded, reduced, fit, reduction);
  return 0;
}
