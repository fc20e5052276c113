// The captions painted lately, rasterised once by the backend (platform/backend.h,
// TextRaster) and kept as images. Rasterising text costs far more than the pixels it
// touches, and the same captions are painted again at every step of a falling ball, so
// each caption is drawn once, in its box, and a repaint only blends the kept image over
// what lies below (BlendOver).
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/forms/canvas.h"
#include "platform/text/text_image.h"

namespace platform {

// Least recently used captions are dropped first beyond a few megabytes. A lookup hashes
// the caption and its layout without building a key, and touches one bucket and one entry:
// repaints come after the program has slept, when every other memory access is a cache miss.
class TextCache {
 public:
  const TextImage& Get(int width, int height, const std::u16string& text, const Font& font, TextAlign align,
                       bool wordWrap);

 private:
  struct Entry {
    int width, height;
    std::u16string text;
    Font font;
    TextAlign align;
    bool wordWrap;
    uint64_t lastUse;
    TextImage image;
  };
  static constexpr size_t kLimitBytes = 4u << 20;
  std::unordered_map<uint64_t, Entry> entries_;  // by hash; a colliding entry is replaced
  uint64_t clock_ = 0;
  size_t bytes_ = 0;
};

}  // namespace platform
