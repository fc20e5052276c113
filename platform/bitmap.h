// A picture in memory: 32-bit pixels 0x00RRGGBB, top-down rows. Pictures loaded from
// files, the form pictures and the back buffers of forms all use it, so drawing is the
// same code on both backends.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/colors.h"
#include "platform/geometry.h"

namespace platform {

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Color fill = clBlack);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  Color At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void Set(int x, int y, Color c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }
  const Color* data() const { return pixels_.data(); }
  Color* data() { return pixels_.data(); }

  // A copy scaled to the given size (nearest pixel, as a stretched picture control draws).
  Bitmap Scaled(int width, int height) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Color> pixels_;
};

// A view of pixels owned elsewhere (a back buffer), with its row stride in pixels.
struct PixelView {
  Color* pixels = nullptr;
  int width = 0, height = 0, stride = 0;
  Color& at(int x, int y) const { return pixels[static_cast<size_t>(y) * stride + x]; }
};

// Copies `src` with its top-left at (x, y) into `dst`, only inside `clip`. With a key
// colour, source pixels of that colour are left out (colour-key transparency).
void DrawBitmap(const PixelView& dst, const Bitmap& src, int x, int y, const Rect& clip, bool useKey = false,
                Color key = clBlack);
void FillRect(const PixelView& dst, const Rect& rect, Color color);

}  // namespace platform
