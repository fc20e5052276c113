// The WebP decoder (libwebp, with its ICCP chunk read by our RIFF walker) on any bytes.
#include "picture_new_formats_check.h"
#include "platform/pictures/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::CheckWholeFileDecoder(data, size, platform::DecodeWebp);
  return 0;
}
