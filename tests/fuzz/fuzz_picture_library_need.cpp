// The content check that tells whether a file needs the newer formats' decoders or the
// colour conversion, on any bytes: it never reads outside the data (the address sanitizer
// sees every read) and ends on every input (libFuzzer's time-out catches a loop), and its
// answer agrees with the file's kind: the decoders only for a WebP, HEIC or AVIF file, the
// colour conversion only for a JPEG or PNG.
#include <string_view>

#include "fuzz_support.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_library_need.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view head(reinterpret_cast<const char*>(data), size);
  const platform::PictureLibraryNeed need = platform::PictureLibraryNeedOf(head);
  FUZZ_CHECK((need == platform::PictureLibraryNeed::kDecoder) == platform::IsWholeFileKind(head));
  if (need == platform::PictureLibraryNeed::kColour) {
    const bool jpeg = size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
    const bool png = head.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8);
    FUZZ_CHECK(jpeg || png);
  }
  return 0;
}
