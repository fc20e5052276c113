// The EXIF orientation reader on any bytes: it answers 1 to 8 and never reads outside the
// data (the address sanitizer sees every read), and the upright turn of a small picture by
// that orientation keeps every pixel, its sides traded for a quarter turn.
#include <string_view>

#include "fuzz_support.h"
#include "platform/pictures/exif_orientation.h"
#include "platform/pictures/picture_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int orientation = platform::ExifOrientation(std::string_view(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(orientation >= 1 && orientation <= 8);
  platform::Bitmap picture(3, 2, platform::UninitializedPixels{});
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) picture.Set(x, y, static_cast<platform::Color>(y * 3 + x));
  const platform::Bitmap upright = platform::Upright(picture, orientation);
  const bool quarter = platform::OrientationSwapsSides(orientation);
  FUZZ_CHECK(upright.width() == (quarter ? 2 : 3) && upright.height() == (quarter ? 3 : 2));
  unsigned seen = 0;
  for (int y = 0; y < upright.height(); ++y)
    for (int x = 0; x < upright.width(); ++x) seen |= 1u << upright.At(x, y);
  FUZZ_CHECK(seen == 0x3F);  // each of the six pixels once
  return 0;
}
