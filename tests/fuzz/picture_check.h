// What the picture fuzz programs check on a decoded picture: a sane size, and pixels that
// are all there (each is read) and hold no bits above red, green and blue.
#pragma once
#include "fuzz_support.h"
#include "platform/bitmap.h"

namespace fuzzing {

inline void CheckDecodedPicture(const platform::Bitmap& picture) {
  FUZZ_CHECK(picture.width() > 0 && picture.height() > 0);
  FUZZ_CHECK(int64_t(picture.width()) * picture.height() <= 64ll * 1024 * 1024);
  const size_t pixels = size_t(picture.width()) * size_t(picture.height());
  uint32_t high = 0;
  for (size_t i = 0; i < pixels; ++i) high |= picture.data()[i] & 0xFF000000u;
  FUZZ_CHECK(high == 0);
}

}  // namespace fuzzing
