// The hash of a frame that tests/golden/frames.txt records: 64-bit FNV-1a over the
// frame's width, height and every pixel's colour value, each as four little-endian bytes,
// so the same pixels give the same hash on every host. The simulator prints it and the
// golden-frame test compares it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/pictures/bitmap.h"

namespace golden {

inline uint64_t FrameHash(const platform::Bitmap& frame) {
  uint64_t hash = 0xcbf29ce484222325ull;
  auto add = [&hash](uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) {
      hash ^= (value >> (8 * byte)) & 0xFFu;
      hash *= 0x100000001b3ull;
    }
  };
  add(static_cast<uint32_t>(frame.width()));
  add(static_cast<uint32_t>(frame.height()));
  const size_t count = static_cast<size_t>(frame.width()) * static_cast<size_t>(frame.height());
  const platform::Color* pixels = frame.data();
  for (size_t i = 0; i < count; ++i) add(static_cast<uint32_t>(pixels[i]));
  return hash;
}

}  // namespace golden
