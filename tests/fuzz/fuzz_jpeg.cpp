// The JPEG decoder (libjpeg-turbo behind our error handling) on any bytes.
#include <string_view>

#include "picture_check.h"
#include "platform/pictures/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::Bitmap picture, reduced;
  const bool decoded = platform::DecodeJpeg(bytes, picture);
  if (decoded) fuzzing::CheckDecodedPicture(picture);
  // The four bytes FF D8 FF D9 ask for a fit of 16 by 10: data[2] is 255 and 1 + 255 % 16 = 16,
  // data[3] is 217 and 1 + 217 % 16 = 10.
  const platform::Size fit = fuzzing::FitFrom(data, size);
  const bool reducedDecoded = platform::DecodeJpeg(bytes, reduced, platform::PixelLayout::kFourBytes, fit);
  fuzzing::CheckReducedPicture(decoded, picture, reducedDecoded, reduced, fit, fuzzing::Reduction::kScaled);
  return 0;
}
