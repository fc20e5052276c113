// Planes of samples (the Y, Cb, Cr and alpha planes HEIC and AVIF decoders give) reduced by
// block averages, before they are turned into RGB: a 48-megapixel photo shown on a 1920 x
// 1080 screen needs a sixteenth of its pixels, and converting only those saves converting,
// and holding, the whole RGB picture (145 MB), and most of the time. The conversion to RGB
// is affine, so the average of converted pixels and the conversion of averaged samples
// differ only by rounding (and where a pixel's conversion would clip).
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// A plane of a picture: its samples (8 bits, or 16 for deeper pictures), rows `rowBytes`
// apart; each sample covers 2^shiftX x 2^shiftY pixels (chroma planes of 4:2:0 and 4:2:2
// pictures cover two pixels a side).
struct SamplePlane {
  const uint8_t* samples = nullptr;
  size_t rowBytes = 0;
  int shiftX = 0, shiftY = 0;
};

// Reduces `plane` of a width x height picture by `factor` into `target`: the reduced
// picture's ReducedLength(width, factor) x ReducedLength(height, factor) samples, of the
// plane's sample size, rows `targetRowBytes` apart. Each is the average of the samples that
// cover its block of pixels.
void ReducePlane(const SamplePlane& plane, uint32_t width, uint32_t height, int factor, bool wideSamples,
                 uint8_t* target, size_t targetRowBytes);

}  // namespace platform
