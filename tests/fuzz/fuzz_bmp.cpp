// The BMP reader on any bytes, at full size and reduced.
#include <string_view>

#include "picture_check.h"
#include "platform/pictures/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::Bitmap picture, reduced;
  const bool decoded = platform::DecodeBmp(bytes, picture);
  if (decoded) fuzzing::CheckDecodedPicture(picture);
  // The reduced size comes from the same input bytes, so a failing input reproduces both decodes.
  const platform::Size fit = fuzzing::FitFrom(data, size);
  const bool reducedDecoded = platform::DecodeBmp(bytes, reduced, fit);
  // Runs even when a decode failed, since both success flags are handed over along with the
  // pictures.
  fuzzing::CheckReducedPicture(decoded, picture, reducedDecoded, reduced, fit, fuzzing::Reduction::kBlockAverages);
  return 0;
}
