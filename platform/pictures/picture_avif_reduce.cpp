// Block averages of AVIF planes, a block row at a time.
#include "platform/pictures/picture_avif_reduce.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/pictures/picture_reduce.h"

namespace platform {
namespace {

// For each reduced index, the samples [begin, end) of a plane whose samples each cover
// 2^shift pixels of a side of `length` pixels.
struct Spans {
  std::vector<uint32_t> begin, end;
};
Spans SpansOf(uint32_t length, int factor, int shift, uint32_t reduced) {
  Spans spans;
  spans.begin.resize(reduced);
  spans.end.resize(reduced);
  for (uint32_t b = 0; b < reduced; ++b) {
    const uint32_t first = b * static_cast<uint32_t>(factor);
    const uint32_t last = std::min(length, first + static_cast<uint32_t>(factor)) - 1;
    spans.begin[b] = first >> shift;
    spans.end[b] = (last >> shift) + 1;
  }
  return spans;
}

template <typename Sample>
void ReducePlane(const uint8_t* source, uint32_t sourceRowBytes, const Spans& xs, const Spans& ys, uint32_t planeWidth,
                 uint8_t* target, uint32_t targetRowBytes) {
  std::vector<uint32_t> columnSums(planeWidth);
  for (size_t by = 0; by < ys.begin.size(); ++by) {
    std::fill(columnSums.begin(), columnSums.end(), 0u);
    for (uint32_t y = ys.begin[by]; y < ys.end[by]; ++y) {
      const Sample* row = reinterpret_cast<const Sample*>(source + static_cast<size_t>(y) * sourceRowBytes);
      for (uint32_t x = 0; x < planeWidth; ++x) columnSums[x] += row[x];
    }
    const uint32_t rows = ys.end[by] - ys.begin[by];
    Sample* out = reinterpret_cast<Sample*>(target + by * static_cast<size_t>(targetRowBytes));
    for (size_t bx = 0; bx < xs.begin.size(); ++bx) {
      uint64_t sum = 0;
      for (uint32_t x = xs.begin[bx]; x < xs.end[bx]; ++x) sum += columnSums[x];
      const uint64_t count = static_cast<uint64_t>(xs.end[bx] - xs.begin[bx]) * rows;
      out[bx] = static_cast<Sample>((sum + count / 2) / count);
    }
  }
}

}  // namespace

avifImage* ReducedAvifImage(const avifImage& image, int factor) {
  avifImage* reduced = avifImageCreateEmpty();
  if (!reduced) return nullptr;
  if (avifImageCopy(reduced, &image, static_cast<avifPlanesFlags>(0)) != AVIF_RESULT_OK) {
    avifImageDestroy(reduced);
    return nullptr;
  }
  const uint32_t width = static_cast<uint32_t>(ReducedLength(image.width, factor));
  const uint32_t height = static_cast<uint32_t>(ReducedLength(image.height, factor));
  const bool grey = image.yuvFormat == AVIF_PIXEL_FORMAT_YUV400;
  reduced->width = width;
  reduced->height = height;
  reduced->yuvFormat = grey ? AVIF_PIXEL_FORMAT_YUV400 : AVIF_PIXEL_FORMAT_YUV444;
  const bool alpha = image.alphaPlane != nullptr;
  if (avifImageAllocatePlanes(reduced, alpha ? AVIF_PLANES_ALL : AVIF_PLANES_YUV) != AVIF_RESULT_OK) {
    avifImageDestroy(reduced);
    return nullptr;
  }
  avifPixelFormatInfo format;
  avifGetPixelFormatInfo(image.yuvFormat, &format);
  const bool wide = image.depth > 8;
  const auto reduce = [&](const uint8_t* source, uint32_t sourceRowBytes, int shiftX, int shiftY, uint8_t* target,
                          uint32_t targetRowBytes) {
    const Spans xs = SpansOf(image.width, factor, shiftX, width), ys = SpansOf(image.height, factor, shiftY, height);
    const uint32_t planeWidth = (image.width + (1u << shiftX) - 1) >> shiftX;
    if (wide) {
      ReducePlane<uint16_t>(source, sourceRowBytes, xs, ys, planeWidth, target, targetRowBytes);
    } else {
      ReducePlane<uint8_t>(source, sourceRowBytes, xs, ys, planeWidth, target, targetRowBytes);
    }
  };
  reduce(image.yuvPlanes[AVIF_CHAN_Y], image.yuvRowBytes[AVIF_CHAN_Y], 0, 0, reduced->yuvPlanes[AVIF_CHAN_Y],
         reduced->yuvRowBytes[AVIF_CHAN_Y]);
  if (!grey) {
    for (const int channel : {AVIF_CHAN_U, AVIF_CHAN_V})
      reduce(image.yuvPlanes[channel], image.yuvRowBytes[channel], format.chromaShiftX, format.chromaShiftY,
             reduced->yuvPlanes[channel], reduced->yuvRowBytes[channel]);
  }
  if (alpha) reduce(image.alphaPlane, image.alphaRowBytes, 0, 0, reduced->alphaPlane, reduced->alphaRowBytes);
  return reduced;
}

}  // namespace platform
