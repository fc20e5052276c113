// Block averages of sample planes, a block row at a time.
#include "platform/pictures/picture_planes.h"

#include <algorithm>
#include <vector>

#include "platform/pictures/picture_reduce.h"

namespace platform {
namespace {

// For each reduced index, the samples [begin, end) of a plane whose samples each cover
// 2^shift pixels of a side of `length` pixels.
struct Spans {
  std::vector<uint32_t> begin, end;
};
// With a factor of 3 and a shift of 1, block 0 covers pixels 0 to 2 and gets samples [0, 2), block
// 1 covers pixels 3 to 5 and gets [1, 3): neighbouring spans may share a sample.
Spans SpansOf(uint32_t length, int factor, int shift) {
  const uint32_t reduced = static_cast<uint32_t>(ReducedLength(length, factor));
  Spans spans;
  spans.begin.resize(reduced);
  spans.end.resize(reduced);
  for (uint32_t b = 0; b < reduced; ++b) {
    const uint32_t first = b * static_cast<uint32_t>(factor);
    // The last pixel is inclusive and clipped to the side, so a partial block at the edge never
    // reaches past the plane.
    const uint32_t last = std::min(length, first + static_cast<uint32_t>(factor)) - 1;
    spans.begin[b] = first >> shift;
    spans.end[b] = (last >> shift) + 1;
  }
  return spans;
}

template <typename Sample>
void Reduce(const SamplePlane& plane, const Spans& xs, const Spans& ys, uint32_t planeWidth, uint8_t* target,
            size_t targetRowBytes) {
  // A 32-bit sum holds up to 65537 rows of 16-bit samples; the sum across columns is 64-bit.
  std::vector<uint32_t> columnSums(planeWidth);
  for (size_t by = 0; by < ys.begin.size(); ++by) {
    std::fill(columnSums.begin(), columnSums.end(), 0u);
    for (uint32_t y = ys.begin[by]; y < ys.end[by]; ++y) {
      // The row offset is in bytes, so it is added before the cast to Sample.
      const Sample* row = reinterpret_cast<const Sample*>(plane.samples + static_cast<size_t>(y) * plane.rowBytes);
      for (uint32_t x = 0; x < planeWidth; ++x) columnSums[x] += row[x];
    }
    const uint32_t rows = ys.end[by] - ys.begin[by];
    Sample* out = reinterpret_cast<Sample*>(target + by * targetRowBytes);
    for (size_t bx = 0; bx < xs.begin.size(); ++bx) {
      uint64_t sum = 0;
      for (uint32_t x = xs.begin[bx]; x < xs.end[bx]; ++x) sum += columnSums[x];
      const uint64_t count = static_cast<uint64_t>(xs.end[bx] - xs.begin[bx]) * rows;
      // Adding half the count rounds to nearest: a sum of 10 over 4 samples gives 12 / 4 = 3.
      out[bx] = static_cast<Sample>((sum + count / 2) / count);
    }
  }
}

}  // namespace

void ReducePlane(const SamplePlane& plane, uint32_t width, uint32_t height, int factor, bool wideSamples,
                 uint8_t* target, size_t targetRowBytes, int shiftX, int shiftY) {
  const Spans xs = SpansOf(width, factor, shiftX), ys = SpansOf(height, factor, shiftY);
  // Rounded up to match the last span's end: 5 pixels at a shift of 1 are 3 samples.
  const uint32_t planeWidth = (width + (1u << shiftX) - 1) >> shiftX;
  if (wideSamples) {
    Reduce<uint16_t>(plane, xs, ys, planeWidth, target, targetRowBytes);
  } else {
    Reduce<uint8_t>(plane, xs, ys, planeWidth, target, targetRowBytes);
  }
}

}  // namespace platform
