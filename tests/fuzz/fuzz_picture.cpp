// Any picture file: the decoder is picked by the file's first bytes.
#include <string_view>

#include "picture_check.h"
#include "platform/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Bitmap picture;
  if (platform::DecodePicture(std::string_view(reinterpret_cast<const char*>(data), size), picture))
    fuzzing::CheckDecodedPicture(picture);
  return 0;
}
