// An AVIF picture reduced in YUV, before its conversion to RGB. A phone's 48-megapixel photo
// shown on a 1920 x 1080 screen needs a sixteenth of its pixels: averaging the planes first
// and converting only the reduced picture saves converting, and holding, the whole RGB
// picture (145 MB), and most of the time. The colour conversion is affine, so the average
// of converted pixels and the conversion of averaged samples differ only by rounding (and
// where a pixel's conversion would clip).
#pragma once
#include <avif/avif.h>

namespace platform {

// `image` with each side divided by `factor` (rounded up), in 4:4:4 (4:0:0 stays grey), at
// its own bit depth and with all its colour properties; each sample is the average of the
// block it stands for. Chroma planes stored at half resolution give each block the samples
// that cover it. The caller destroys the result (avifImageDestroy); null when memory fails.
avifImage* ReducedAvifImage(const avifImage& image, int factor);

}  // namespace platform
