// ICC profiles from files (Little CMS reading them behind our checks), applied to a small
// picture in both layouts, and the WebP chunk walker that finds them, on any bytes.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/pictures/icc_profile.h"
#include "platform/pictures/picture_colour.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::PictureColour colour;
  colour.icc.assign(bytes);
  for (const platform::PixelLayout layout : {platform::PixelLayout::kFourBytes, platform::PixelLayout::kThreeBytes}) {
    platform::Bitmap picture(17, 3, platform::UninitializedPixels{}, layout);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 17; ++x) picture.Set(x, y, platform::Rgb(x * 15, y * 120, 255 - x * 15));
    platform::ConvertToSrgb(picture, colour);
    FUZZ_CHECK(picture.width() == 17 && picture.height() == 3 && picture.layout() == layout);
    if (layout == platform::PixelLayout::kFourBytes)
      for (int i = 0; i < 17 * 3; ++i) FUZZ_CHECK((picture.data()[i] & 0xFF000000u) == 0);
  }
  // Whatever the walker finds lies inside the bytes.
  const std::string found = platform::WebpIccProfile(bytes);
  FUZZ_CHECK(found.empty() || bytes.find(found) != std::string_view::npos);
  return 0;
}
