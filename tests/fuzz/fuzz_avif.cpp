// The AVIF decoder (libavif with dav1d, and our rotation and mirroring) on any bytes.
#include "picture_new_formats_check.h"
#include "platform/pictures/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::CheckWholeFileDecoder(data, size, platform::DecodeAvif);
  return 0;
}
