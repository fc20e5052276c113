// The HEIC decoder (libheif with libde265) on any bytes.
#include "picture_new_formats_check.h"
#include "platform/pictures/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::CheckWholeFileDecoder(data, size, platform::DecodeHeif);
  return 0;
}
