// How a band of a paint reaches the X server: through one shared-memory segment (MIT-SHM)
// that the bands of a pass take turns in, or, where the server cannot share our memory, as
// plain XPutImage requests. The core's pixels (0x00RRGGBB) go out as they are to a visual
// with the usual masks and are converted for any other 24- or 32-bit TrueColor visual.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/linux/x_display.h"
#include "platform/linux/x_errors.h"
#include "platform/pictures/bitmap.h"

namespace platform::x11 {

// The shared segment holds one of the compositor's bands (a quarter megabyte); a larger band
// grows it. Bands of a pass take turns in it, the server waited for in between.
constexpr size_t kInitialShmBytes = 256u << 10;

// Where a band's pixels go on their way to the server: one shared segment reused by every
// band of a paint pass (the server is waited for before it is written again), or plain
// memory sent with the request.
class BandUpload {
 public:
  ~BandUpload() { Release(); }

  // Puts `band` (0x00RRGGBB rows) at its place in `window`.
  void Put(Window window, GC gc, Visual* visual, int depth, const PixelView& band, const Rect& area) {
    Display* display = X().display;
    const size_t bytes = static_cast<size_t>(area.width) * area.height * 4;
    if (X().shm && !shmFailed_) {
      if (used_ + bytes > capacity_) {
        // The server may still read what earlier bands left there.
        XSync(display, False);
        used_ = 0;
        if (bytes > capacity_) Grow(bytes);
      }
      if (!shmFailed_) {
        char* pixels = shm_.shmaddr + used_;
        Fill(pixels, visual, band, area);
        XImage* image = XShmCreateImage(display, visual, depth, ZPixmap, pixels, &shm_, area.width, area.height);
        if (image) {
          XShmPutImage(display, window, gc, image, 0, 0, area.left, area.top, area.width, area.height, False);
          image->data = nullptr;
          XDestroyImage(image);
          used_ += (bytes + 63) & ~size_t{63};
          return;
        }
      }
    }
    plain_.resize(bytes);
    Fill(plain_.data(), visual, band, area);
    XImage* image = XCreateImage(display, visual, depth, ZPixmap, 0, plain_.data(), area.width, area.height, 32, 0);
    if (!image) return;
    XPutImage(display, window, gc, image, 0, 0, area.left, area.top, area.width, area.height);
    image->data = nullptr;
    XDestroyImage(image);
  }

  // The pass is over: the segment is free again once the server has read it.
  void EndPass() { used_ = 0; }

 private:
  void Grow(size_t bytes) {
    Release();
    const size_t size = std::max(bytes, kInitialShmBytes);
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) {
      shmFailed_ = true;
      return;
    }
    void* address = shmat(id, nullptr, 0);
    // Marked for removal at once: it goes when both sides detach, even after a crash.
    shmctl(id, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void*>(-1)) {
      shmFailed_ = true;
      return;
    }
    shm_.shmid = id;
    shm_.shmaddr = static_cast<char*>(address);
    shm_.readOnly = False;
    ErrorTrap trap;
    XShmAttach(X().display, &shm_);
    XSync(X().display, False);
    if (trap.Failed()) {
      // A server that cannot attach our memory (another machine's, a container's) gets the
      // pixels in its requests.
      shmdt(shm_.shmaddr);
      shm_.shmaddr = nullptr;
      shmFailed_ = true;
      return;
    }
    capacity_ = size;
    attached_ = true;
  }

  void Release() {
    if (!attached_) return;
    XShmDetach(X().display, &shm_);
    XSync(X().display, False);
    shmdt(shm_.shmaddr);
    shm_.shmaddr = nullptr;
    attached_ = false;
    capacity_ = 0;
  }

  // The band's rows in the visual's pixel layout: a visual whose masks are 0xFF0000,
  // 0xFF00 and 0xFF (nearly every TrueColor one) takes the core's pixels as they are.
  static void Fill(char* out, Visual* visual, const PixelView& band, const Rect& area) {
    const bool direct = visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
    uint32_t* pixel = reinterpret_cast<uint32_t*>(out);
    for (int y = area.top; y < area.bottom(); ++y) {
      const Color* row = &band.at(area.left, y);
      if (direct) {
        std::memcpy(pixel, row, static_cast<size_t>(area.width) * 4);
        pixel += area.width;
        continue;
      }
      for (int x = 0; x < area.width; ++x) *pixel++ = Convert(row[x], visual);
    }
  }

  static uint32_t Channel(unsigned value, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    int bits = 0;
    while ((mask >> (shift + bits)) & 1) ++bits;
    const unsigned scaled = bits >= 8 ? value << (bits - 8) : value >> (8 - bits);
    return static_cast<uint32_t>(scaled << shift) & mask;
  }
  static uint32_t Convert(Color c, Visual* visual) {
    return Channel(RedOf(c), visual->red_mask) | Channel(GreenOf(c), visual->green_mask) |
           Channel(BlueOf(c), visual->blue_mask);
  }

  XShmSegmentInfo shm_{};
  size_t capacity_ = 0, used_ = 0;
  bool attached_ = false, shmFailed_ = false;
  std::vector<char> plain_;
};

}  // namespace platform::x11
