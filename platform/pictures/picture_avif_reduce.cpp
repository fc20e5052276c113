// An AVIF picture's planes reduced into a new 4:4:4 (or grey) picture.
#include "platform/pictures/picture_avif_reduce.h"

#include "platform/pictures/picture_planes.h"
#include "platform/pictures/picture_reduce.h"

namespace platform {

// Copies the picture's properties, allocates planes for the reduced size, then averages luma,
// chroma and alpha separately, keeping the chroma layout.
avifImage* ReducedAvifImage(const avifImage& image, int factor) {
  avifImage* reduced = avifImageCreateEmpty();
  if (!reduced) return nullptr;
  // With no plane flags only the properties are copied, the full width and height among them;
  // these must be replaced before the allocation below, which sizes the planes by them.
  if (avifImageCopy(reduced, &image, static_cast<avifPlanesFlags>(0)) != AVIF_RESULT_OK) {
    avifImageDestroy(reduced);
    return nullptr;
  }
  const bool grey = image.yuvFormat == AVIF_PIXEL_FORMAT_YUV400;
  reduced->width = static_cast<uint32_t>(ReducedLength(image.width, factor));
  reduced->height = static_cast<uint32_t>(ReducedLength(image.height, factor));
  const bool alpha = image.alphaPlane != nullptr;
  if (avifImageAllocatePlanes(reduced, alpha ? AVIF_PLANES_ALL : AVIF_PLANES_YUV) != AVIF_RESULT_OK) {
    avifImageDestroy(reduced);
    return nullptr;
  }
  avifPixelFormatInfo format;
  avifGetPixelFormatInfo(image.yuvFormat, &format);
  // libavif stores samples deeper than 8 bits in two bytes each.
  const bool wide = image.depth > 8;
  ReducePlane({image.yuvPlanes[AVIF_CHAN_Y], image.yuvRowBytes[AVIF_CHAN_Y]}, image.width, image.height, factor, wide,
              reduced->yuvPlanes[AVIF_CHAN_Y], reduced->yuvRowBytes[AVIF_CHAN_Y]);
  if (!grey) {
    // The chroma planes' own sizes: half the picture's, rounded up, where subsampled.
    const uint32_t chromaWidth = (image.width + (1u << format.chromaShiftX) - 1) >> format.chromaShiftX;
    // Rounding up twice still fits the allocated plane: in 4:2:0 at factor 3, height 101 has 51
    // chroma rows, reduced to 17, and the reduced height 34 has 17 as well.
    const uint32_t chromaHeight = (image.height + (1u << format.chromaShiftY) - 1) >> format.chromaShiftY;
    for (const int channel : {AVIF_CHAN_U, AVIF_CHAN_V})
      ReducePlane({image.yuvPlanes[channel], image.yuvRowBytes[channel]}, chromaWidth, chromaHeight, factor, wide,
                  reduced->yuvPlanes[channel], reduced->yuvRowBytes[channel]);
  }
  // Alpha is never subsampled, so it takes the luma plane's size.
  if (alpha)
    ReducePlane({image.alphaPlane, image.alphaRowBytes}, image.width, image.height, factor, wide, reduced->alphaPlane,
                reduced->alphaRowBytes);
  return reduced;
}

}  // namespace platform
