// A picture in memory: pixels 0x00RRGGBB, top-down rows. Pictures loaded from files, the
// form pictures and the back buffers of forms all use it, so drawing is the same code on
// both backends.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/base/colors.h"
#include "platform/base/geometry.h"

namespace platform {

// Pixel storage that leaves elements made without a value uninitialised: a decoder writes
// every pixel anyway, and filling a full-screen picture first costs eight megabytes of stores.
template <typename T>
struct PixelAllocator : std::allocator<T> {
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = PixelAllocator<U>;
  };
  PixelAllocator() = default;
  template <typename U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// Asks for a bitmap whose pixels the caller writes before anyone reads them.
struct UninitializedPixels {};

// How a bitmap keeps its pixels. kFourBytes: one Color each, as every back buffer and form
// picture has them. kThreeBytes: blue, green and red bytes with no fourth, for a large
// picture that is drawn but never drawn on (the background: a quarter less memory, two
// megabytes at 1920 x 1080, and as many fewer fresh pages to fault in when it is loaded).
enum class PixelLayout { kFourBytes, kThreeBytes };

// The pixel at `p` of a three-byte row. Four bytes are loaded and the fourth cleared: a
// three-byte bitmap keeps one spare byte after its last pixel, so the load stays inside.
inline Color LoadThreeBytes(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v & 0xFFFFFF;
}

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Color fill = clBlack);
  Bitmap(int width, int height, UninitializedPixels, PixelLayout layout = PixelLayout::kFourBytes);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  PixelLayout layout() const { return threeBytes_ ? PixelLayout::kThreeBytes : PixelLayout::kFourBytes; }
  Color At(int x, int y) const {
    const size_t i = static_cast<size_t>(y) * width_ + x;
    return threeBytes_ ? LoadThreeBytes(&bytes_[i * 3]) : pixels_[i];
  }
  void Set(int x, int y, Color c);
  // Row `y` of `Colors`, in either layout.
  void SetRow(int y, const Color* row);
  void CopyRow(int y, Color* row) const;
  // The pixels of a four-byte bitmap; null for a three-byte one.
  const Color* data() const { return pixels_.data(); }
  Color* data() { return pixels_.data(); }
  // Row `y` of a three-byte bitmap: blue, green, red per pixel; null for a four-byte one.
  const uint8_t* ThreeByteRow(int y) const { return threeBytes_ ? &bytes_[static_cast<size_t>(y) * width_ * 3] : nullptr; }
  uint8_t* ThreeByteRow(int y) { return threeBytes_ ? &bytes_[static_cast<size_t>(y) * width_ * 3] : nullptr; }

  // A four-byte copy scaled to the given size (nearest pixel, as a stretched picture
  // control draws).
  Bitmap Scaled(int width, int height) const;

 private:
  int width_ = 0, height_ = 0;
  bool threeBytes_ = false;
  std::vector<Color, PixelAllocator<Color>> pixels_;
  std::vector<uint8_t, PixelAllocator<uint8_t>> bytes_;  // three-byte pixels and the spare byte
};

// `picture` in `layout`: moved through when it has it already, converted otherwise.
Bitmap WithLayout(Bitmap picture, PixelLayout layout);

// A view of pixels owned elsewhere (a back buffer), with its row stride in pixels. It holds
// the form's pixels from (left, top) on, so a buffer smaller than the form can take one
// band of it; `at` takes form coordinates.
struct PixelView {
  Color* pixels = nullptr;
  int width = 0, height = 0, stride = 0;
  int left = 0, top = 0;
  Rect Area() const { return Rect{left, top, width, height}; }
  Color& at(int x, int y) const { return pixels[static_cast<size_t>(y - top) * stride + (x - left)]; }
};

// The drawing functions take sources of either layout and give the same pixels.

// Copies `src` with its top-left at (x, y) into `dst`, only inside `clip`.
void DrawBitmap(const PixelView& dst, const Bitmap& src, int x, int y, const Rect& clip);
// Draws `src` stretched to fill `to`, only inside `clip`: the pixels of
// DrawBitmap(src.Scaled(to.width, to.height), to.left, to.top, clip), picked from `src`
// as they are drawn, so no stretched copy is made (a 4K background's copy would be 33
// megabytes of fresh memory).
void DrawStretched(const PixelView& dst, const Bitmap& src, const Rect& to, const Rect& clip);

// Colour-key transparency: the runs of a picture's pixels that are not the key colour, row
// by row. Drawing with them copies the runs and never reads the keyed pixels: the inside
// of the well is a keyed hole, and a falling ball's repaint lies wholly inside it.
class OpaqueRuns {
 public:
  OpaqueRuns() = default;
  OpaqueRuns(const Bitmap& picture, Color key);
  // Copies the picture the runs were made from, as DrawBitmap does, leaving out the pixels
  // of the key colour.
  void Draw(const PixelView& dst, const Bitmap& picture, int x, int y, const Rect& clip) const;
  // The same for the picture stretched to fill `to`: the pixels of
  // OpaqueRuns(picture.Scaled(...), key).Draw(...), with each run of a source row spread
  // over the columns that pick from it, so no stretched copy is made.
  void DrawStretched(const PixelView& dst, const Bitmap& picture, const Rect& to, const Rect& clip) const;

 private:
  struct Run {
    int begin, end;  // columns [begin, end)
  };
  std::vector<Run> runs_;
  std::vector<size_t> rowStart_;  // runs of row r: runs_[rowStart_[r] .. rowStart_[r + 1])
};
void FillRect(const PixelView& dst, const Rect& rect, Color color);

}  // namespace platform
