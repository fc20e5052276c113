// What the picture fuzz programs check on a decoded picture: a sane size, and pixels that
// are all there (each is read) and hold no bits above red, green and blue. Each input is
// also decoded for a small fit taken from its own bytes, so the reducing decoders run on
// it too, and checked against the full-size picture.
#pragma once
#include <algorithm>

#include "fuzz_support.h"
#include "platform/pictures/bitmap.h"
#include "platform/pictures/picture_reduce.h"

namespace fuzzing {

inline void CheckDecodedPicture(const platform::Bitmap& picture) {
  FUZZ_CHECK(picture.width() > 0 && picture.height() > 0);
  FUZZ_CHECK(int64_t(picture.width()) * picture.height() <= 64ll * 1024 * 1024);
  const size_t pixels = size_t(picture.width()) * size_t(picture.height());
  uint32_t high = 0;
  for (size_t i = 0; i < pixels; ++i) high |= picture.data()[i] & 0xFF000000u;
  FUZZ_CHECK(high == 0);
}

// A fit of 1 to 16 pixels a side from the input's bytes.
inline platform::Size FitFrom(const uint8_t* data, size_t size) {
  if (size == 0) return platform::Size{1, 1};
  return platform::Size{1 + data[size / 2] % 16, 1 + data[size - 1] % 16};
}

// How a reduced picture relates to its full one. JPEG is scaled by the library, by the least
// M/8 that still covers the fit when the picture is more than twice the fit in both
// directions. BMP and PNG are divided by the largest whole factor the fit allows, each pixel
// the average of its block; a picture turned upright by its EXIF orientation after the
// reduction has its edge blocks, which may be cut short, elsewhere, so there only the size
// is checked.
enum class Reduction { kScaled, kBlockAverages, kTurnedBlocks };

// The input decoded for `fit` beside its full-size picture. A picture that decodes whole
// also decodes reduced (the reverse need not hold: a reduced picture may declare more
// pixels).
inline void CheckReducedPicture(bool fullDecoded, const platform::Bitmap& full, bool reducedDecoded,
                                const platform::Bitmap& reduced, platform::Size fit, Reduction reduction) {
  if (reducedDecoded) CheckDecodedPicture(reduced);
  if (!fullDecoded) return;
  FUZZ_CHECK(reducedDecoded);
  if (reduction == Reduction::kScaled) {
    FUZZ_CHECK(reduced.width() <= full.width() && reduced.height() <= full.height());
    FUZZ_CHECK(reduced.width() >= std::min(fit.width, full.width()));
    FUZZ_CHECK(reduced.height() >= std::min(fit.height, full.height()));
    if (platform::ReductionFactor(full.width(), full.height(), fit, 2) < 2)
      FUZZ_CHECK(reduced.width() == full.width() && reduced.height() == full.height());
    return;
  }
  const int factor = platform::ReductionFactor(full.width(), full.height(), fit, 1 << 15);
  FUZZ_CHECK(reduced.width() == platform::ReducedLength(full.width(), factor));
  FUZZ_CHECK(reduced.height() == platform::ReducedLength(full.height(), factor));
  if (reduction == Reduction::kTurnedBlocks) return;
  for (int by = 0; by < reduced.height(); ++by) {
    for (int bx = 0; bx < reduced.width(); ++bx) {
      uint64_t sums[3] = {0, 0, 0}, count = 0;
      for (int y = by * factor; y < std::min(full.height(), (by + 1) * factor); ++y) {
        for (int x = bx * factor; x < std::min(full.width(), (bx + 1) * factor); ++x, ++count) {
          const platform::Color c = full.At(x, y);
          for (int channel = 0; channel < 3; ++channel) sums[channel] += (c >> (8 * channel)) & 0xFF;
        }
      }
      const platform::Color got = reduced.At(bx, by);
      for (int channel = 0; channel < 3; ++channel)
        FUZZ_CHECK(((got >> (8 * channel)) & 0xFF) == (sums[channel] + count / 2) / count);
    }
  }
}

}  // namespace fuzzing
