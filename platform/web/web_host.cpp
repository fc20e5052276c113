// The browser's windows and event port. The screen form's window is the page's
// <canvas id="screen">: finished bands are put into it as they come, and the areas a form
// asks for are painted when the page paints (at the end of a pass of the timers, else on
// its next animation frame). A browser cannot block: the
// core's scheduler (platform/timing/scheduler.h) tells the port when its next timer is due
// (WakeAt), the page arms a timeout for that time, and its callback runs the due timers.
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/timing/scheduler.h"
#include "platform/system/system.h"
#include "platform/forms/repaint_areas.h"
#include "platform/web/web_host.h"

namespace platform {
namespace {

// Puts one band of RGBA bytes into the canvas; the first band after a start is reported
// to the page (its first-frame time). The bands come from one buffer that keeps its place
// while it is large enough, and most have one of a few sizes (a ball's cell, a cell and
// its step): the view of each size is made once and kept while the buffer stays in place
// and the memory does not grow (which moves the buffer).
EM_JS(void, pomu_js_present, (const uint8_t* rgba, int left, int top, int width, int height), {
  // The canvas is looked up once, and again only once it has left the document.
  if (!Module.screenContext || !Module.screenContext.canvas.isConnected) {
    const canvas = document.getElementById('screen');
    if (!canvas) return;
    Module.screenContext = canvas.getContext('2d');
  }
  if (Module.bandViewsOf !== HEAPU8.buffer || Module.bandViews.size > 64) {
    Module.bandViewsOf = HEAPU8.buffer;
    Module.bandViews = new Map();
  }
  // Keyed by size (a number, so a lookup allocates nothing); a view of another place is
  // replaced.
  const key = width * 65536 + height;
  let band = Module.bandViews.get(key);
  if (!band || band.data.byteOffset !== rgba) {
    band = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
    Module.bandViews.set(key, band);
  }
  Module.screenContext.putImageData(band, left, top);
  if (Module.onBandPresented) Module.onBandPresented();
});

// The canvas takes the window's size in device pixels and is shown at that size in CSS
// pixels, so one canvas pixel is one device pixel.
EM_JS(void, pomu_js_set_canvas_size, (int width, int height), {
  const canvas = document.getElementById('screen');
  if (!canvas) return;
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  const ratio = window.devicePixelRatio || 1;
  canvas.style.width = (width / ratio) + 'px';
  canvas.style.height = (height / ratio) + 'px';
});

// Asks the page for an animation frame to paint in: the canvas has areas waiting. The page
// asks for no frame otherwise, so a timer tick that changed nothing costs no frame.
EM_JS(void, pomu_js_request_paint, (), {
  if (Module.onPaintWanted) Module.onPaintWanted();
});

uintptr_t g_nextHandle = 0x10000;
bool g_quit = false;

// The page's wake-up: it arms a timeout for `dueMs` (performance.now's clock), or none
// when it is negative.
EM_JS(void, pomu_js_wake_at, (double dueMs), {
  if (Module.onWakeAt) Module.onWakeAt(dueMs);
});

// Events reach the page between its callbacks, so waiting never blocks: a wait only
// reports a quit that was posted.
class PageEventPort : public EventPort {
 public:
  uint64_t NowMs() override { return static_cast<uint64_t>(emscripten_get_now()); }
  bool WaitForEvents(uint64_t) override {
    if (!quitPosted_) return true;
    quitPosted_ = false;
    return false;
  }
  void WakeAt(uint64_t dueMs) override {
    pomu_js_wake_at(dueMs == kNoDeadline ? -1.0 : static_cast<double>(dueMs));
  }
  // The main form closed: the page ends the play after the callback that closed it.
  void PostQuit(int) override {
    quitPosted_ = true;
    g_quit = true;
  }

 private:
  bool quitPosted_ = false;
};

class WebFormHost;
std::vector<WebFormHost*>& Hosts() {
  static std::vector<WebFormHost*> hosts;
  return hosts;
}

class WebFormHost : public FormHost {
 public:
  WebFormHost(Form& form, const FormStyle&) : form_(form), handle_(g_nextHandle += 4) { Hosts().push_back(this); }
  ~WebFormHost() override {
    Destroy();
    Hosts().erase(std::find(Hosts().begin(), Hosts().end(), this));
  }

  // Only the main form (the screen) has the canvas; other forms (monitor covers, which a
  // page with one monitor never makes) draw nowhere.
  bool OwnsCanvas() const { return form_.IsMainForm() && !destroyed_; }

  void SetBounds(const Rect& bounds) override {
    bounds_ = bounds;
    if (OwnsCanvas()) pomu_js_set_canvas_size(bounds.width, bounds.height);
    dirty_.Reset(Rect{0, 0, bounds.width, bounds.height});
    WantPaint();
  }
  void SetVisible(bool visible) override {
    visible_ = visible;
    if (visible) WantPaint();
  }
  void Invalidate(const Rect& area) override {
    const bool wasEmpty = dirty_.empty();
    dirty_.Add(area);
    if (wasEmpty) WantPaint();  // the page asked for a paint at the first waiting area
  }
  void PresentBand(const PixelView& band) override {
    if (!OwnsCanvas()) return;
    const Rect area = Intersect(band.Area(), Rect{0, 0, bounds_.width, bounds_.height});
    if (area.empty()) return;
    rgba_.resize(static_cast<size_t>(area.width) * area.height * 4);
    uint8_t* out = rgba_.data();
    for (int y = area.top; y < area.bottom(); ++y)
      for (int x = area.left; x < area.right(); ++x) {
        const Color c = band.at(x, y);
        *out++ = RedOf(c);
        *out++ = GreenOf(c);
        *out++ = BlueOf(c);
        *out++ = colorKeyEnabled_ && (c & 0xFFFFFF) == colorKey_ ? 0x00 : 0xFF;
      }
    pomu_js_present(rgba_.data(), area.left, area.top, area.width, area.height);
  }
  // Pixels of the key colour become see-through, as a layered window's do on Windows: the
  // page behind the canvas (a plain dark colour) shows there.
  void SetColorKey(bool enabled, Color key) override {
    colorKeyEnabled_ = enabled;
    colorKey_ = key & 0xFFFFFF;
    Invalidate(Rect{0, 0, bounds_.width, bounds_.height});
  }
  void SetImeEnabled(bool) override {}
  // A page is not told when the display sleeps; it is hidden instead, and then nothing runs.
  void WatchDisplayPower() override {}
  void Destroy() override { destroyed_ = true; }
  uintptr_t NativeHandle() const override { return handle_; }

  // Paints the areas asked for since the last frame. The list is taken first: painting may
  // ask for more areas, which wait for the next frame.
  void PaintWaitingAreas() {
    if (dirty_.empty() || !visible_ || destroyed_) return;
    for (const Rect& area : dirty_.Take()) form_.PaintArea(area);
  }
  Form& form() { return form_; }

 private:
  void WantPaint() {
    if (OwnsCanvas() && visible_ && !dirty_.empty()) pomu_js_request_paint();
  }

  Form& form_;
  uintptr_t handle_;
  Rect bounds_;
  bool visible_ = false, destroyed_ = false;
  bool colorKeyEnabled_ = false;
  Color colorKey_ = 0;
  RepaintAreas dirty_;
  std::vector<uint8_t> rgba_;
};

}  // namespace

namespace web {

double RunTimers() {
  RunDueTimers();
  if (g_quit) return -1;
  const uint64_t next = TimerSchedule().WakeTime();
  return next == EventPort::kNoDeadline ? -1.0 : static_cast<double>(next);
}

void PaintWaitingAreas() {
  const std::vector<WebFormHost*> hosts = Hosts();  // painting makes or ends no window
  for (WebFormHost* host : hosts) host->PaintWaitingAreas();
}

Form* MainForm() {
  for (WebFormHost* host : Hosts())
    if (host->form().IsMainForm()) return &host->form();
  return nullptr;
}

bool QuitRequested() { return g_quit; }
void ClearQuit() {
  g_quit = false;
  TimerSchedule().Hold(false);  // the quit held the timers until its loop ended
}

}  // namespace web

EventPort& Events() {
  static PageEventPort port;
  return port;
}

std::unique_ptr<FormHost> CreateFormHost(Form& form, const FormStyle& style) {
  return std::make_unique<WebFormHost>(form, style);
}

// Application object: the page drives the play and runs no message loop of its own.
void HideApplicationWindow() {}
void TurnOffInputMethod() {}

// The page's file system takes Windows-style paths (the POSIX file code maps the delimiters).
char16_t PathSeparator() { return u'\\'; }
// A page has no other program's windows (no preview host).
bool WindowExists(uintptr_t) { return false; }

}  // namespace platform
