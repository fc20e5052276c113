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

// A plane of samples (8 bits, or 16 for deeper pictures), rows `rowBytes` apart.
struct SamplePlane {
  const uint8_t* samples = nullptr;
  size_t rowBytes = 0;
};

// Reduces a plane of a width x height picture by `factor` into `target`:
// ReducedLength(width, factor) x ReducedLength(height, factor) samples of the same size,
// rows `targetRowBytes` apart, each the average of the samples that cover its block of
// pixels. The plane's samples each cover 2^shiftX x 2^shiftY pixels; with shifts of 0 a
// plane is reduced on its own grid, so a 4:2:0 picture's chroma planes (width and height
// then being theirs) become the chroma planes of the reduced picture, and with shifts of 1
// they become planes of the reduced picture's full size.
void ReducePlane(const SamplePlane& plane, uint32_t width, uint32_t height, int factor, bool wideSamples,
                 uint8_t* target, size_t targetRowBytes, int shiftX = 0, int shiftY = 0);

}  // namespace platform
