// Headless windows and canvas.
#include "platform/headless/headless_display.h"

#include <algorithm>
#include <fstream>

#include "platform/forms/application.h"
#include "platform/headless/headless_config.h"
#include "platform/headless/recorder.h"
#include "platform/system/system.h"

namespace platform {
namespace headless {
namespace {


// Stands in for real windows: each form gets a host that keeps its window state in memory and
// collects the areas waiting to be repainted. Nothing is drawn when an area is invalidated.
// Reading the frame or the pixel count makes the form paint the waiting areas, and the resulting
// bands are copied into the host's bitmap. Window creation is counted in the shared recorder,
// which the input method call consults.
uintptr_t g_nextHandle = 0x10000;

class HeadlessFormHost : public FormHost {
 public:
  // Handles step by 4 from the shared counter, so the first is 0x10004 and none is 0 or given out
  // twice.
  HeadlessFormHost(Form& form, const FormStyle& style) : form_(form), handle_(g_nextHandle += 4) {
    state_.style = style;
    state_.parent = style.parent;
  }
  ~HeadlessFormHost() override { Destroy(); }

  void SetBounds(const Rect& bounds) override {
    state_.bounds = bounds;
    // A move keeps the painted frame. A new size replaces the bitmap, so the whole area becomes
    // dirty, and older areas, measured against the old size, are dropped.
    if (frame_.width() != bounds.width || frame_.height() != bounds.height) {
      frame_ = Bitmap(bounds.width, bounds.height);
      dirty_ = {Rect{0, 0, bounds.width, bounds.height}};
    }
  }
  void SetVisible(bool visible) override { state_.visible = visible; }
  void Invalidate(const Rect& area) override {
    dirty_.push_back(area);
    // Many small areas are merged into one, as a window's update region would be.
    if (dirty_.size() > 256) {
      Rect all;
      for (const Rect& r : dirty_) all = Union(all, r);
      dirty_ = {all};
    }
  }
  void SetColorKey(bool enabled, Color key) override {
    state_.colorKeyEnabled = enabled;
    state_.colorKey = key;
  }
  void SetImeEnabled(bool enabled) override { state_.imeEnabled = enabled; }
  void WatchDisplayPower() override { state_.watchesDisplayPower = true; }
  void Destroy() override { state_.destroyed = true; }
  uintptr_t NativeHandle() const override { return handle_; }

  // Bands of the form's paint land in the frame.
  void PresentBand(const PixelView& band) override {
    const PixelView frame{frame_.data(), frame_.width(), frame_.height(), frame_.width()};
    // Clipping to the frame keeps a band that reaches past the window's edge from writing outside
    // the bitmap.
    const Rect area = Intersect(band.Area(), frame.Area());
    for (int y = area.top; y < area.bottom(); ++y)
      std::copy_n(&band.at(area.left, y), area.width, &frame.at(area.left, y));
  }

  const Bitmap& Render() {
    // The list is taken first: painting may ask for more areas, which wait for the next call.
    std::vector<Rect> areas;
    areas.swap(dirty_);
    for (const Rect& area : areas) {
      form_.PaintArea(area);
      // Counts the area as requested, before any clipping; overlapping areas count more than once.
      // Widening before the multiplication keeps the product from overflowing int.
      paintedPixels_ += static_cast<uint64_t>(area.width) * area.height;
    }
    return frame_;
  }

  WindowState state_;
  uint64_t paintedPixels_ = 0;

 private:
  Form& form_;
  uintptr_t handle_;
  Bitmap frame_;
  std::vector<Rect> dirty_;
};

// The cast holds only for hosts made by CreateFormHost below.
HeadlessFormHost& HostOf(Form& form) { return static_cast<HeadlessFormHost&>(form.Host()); }

}  // namespace

const WindowState& WindowOf(const Form& form) {
  // The const_cast only serves HostOf's signature; the state is read without painting, so pending
  // areas stay pending.
  return HostOf(const_cast<Form&>(form)).state_;
}
const Bitmap& FrameOf(Form& form) { return HostOf(form).Render(); }
uint64_t TakePaintedPixelCount(Form& form) {
  // Painting first charges the areas still waiting to this call instead of the next.
  HostOf(form).Render();
  uint64_t count = HostOf(form).paintedPixels_;
  HostOf(form).paintedPixels_ = 0;
  return count;
}

bool SaveFrameBmp(const Bitmap& frame, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3 gives
  // 16.
  int rowBytes = (frame.width() * 3 + 3) & ~3;
  uint32_t dataSize = static_cast<uint32_t>(rowBytes) * frame.height();
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
  auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xFF)); out.put(static_cast<char>(v >> 8)); };
  // The pixels start at byte 54, after the 14-byte file header and the 40-byte info header.
  out.put('B'); out.put('M'); u32(54 + dataSize); u32(0); u32(54);
  u32(40); u32(frame.width()); u32(frame.height()); u16(1); u16(24); u32(0); u32(dataSize); u32(2835); u32(2835); u32(0); u32(0);
  std::string row(rowBytes, '\0');
  // A positive height in the header means the bottom row comes first.
  for (int y = frame.height() - 1; y >= 0; --y) {
    for (int x = 0; x < frame.width(); ++x) {
      Color c = frame.At(x, y);
      row[x * 3] = static_cast<char>(BlueOf(c));
      row[x * 3 + 1] = static_cast<char>(GreenOf(c));
      row[x * 3 + 2] = static_cast<char>(RedOf(c));
    }
    out.write(row.data(), rowBytes);
  }
  return static_cast<bool>(out);
}

}  // namespace headless

std::unique_ptr<FormHost> CreateFormHost(Form& form, const FormStyle& style) {
  // Destroying a window does not lower this count, so TurnOffInputMethod is still recorded as too
  // late afterwards.
  ++headless::Recorded().windowsMade;
  return std::make_unique<headless::HeadlessFormHost>(form, style);
}

// Application object.
void HideApplicationWindow() { headless::Recorded().calls.push_back(u"HideApplicationWindow"); }
// The system ignores the call once the thread has made a window.
void TurnOffInputMethod() {
  headless::Recorded().calls.push_back(headless::Recorded().windowsMade == 0 ? u"TurnOffInputMethod"
                                                                              : u"TurnOffInputMethod too late");
}

// Desktop services.
// Paths are written the Windows way, as the tests compare them with Windows' own.
char16_t PathSeparator() { return u'\\'; }
bool WindowExists(uintptr_t window) { return headless::Config().foreignWindows.count(window) > 0; }

}  // namespace platform
