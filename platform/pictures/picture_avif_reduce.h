// An AVIF picture reduced in YUV, before libavif turns it into RGB (picture_planes.h says
// why).
#pragma once
#include <avif/avif.h>

namespace platform {

// `image` with each side divided by `factor` (rounded up), in its own chroma layout and bit
// depth and with all its colour properties; each sample is the average of the block it
// stands for. The caller destroys the result (avifImageDestroy); null when memory fails.
avifImage* ReducedAvifImage(const avifImage& image, int factor);

}  // namespace platform
