// The browser's windows and clock. The screen form's window is the page's
// <canvas id="screen">: finished bands are put into it as they come, and the areas a form
// asks for are painted on the page's next animation frame. A browser cannot block, so the
// page's own callbacks (an animation frame, a timeout at the next due time) call
// RunDueTimersAndPaint, which runs the timers that are due and paints what waits.
#include <emscripten.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/system.h"
#include "platform/web/web_host.h"

namespace platform {
namespace {

// Puts one band of RGBA bytes into the canvas; the first band after a start is reported
// to the page (its first-frame time).
EM_JS(void, pomu_js_present, (const uint8_t* rgba, int left, int top, int width, int height), {
  const canvas = document.getElementById('screen');
  if (!canvas) return;
  if (!Module.screenContext || Module.screenContext.canvas !== canvas) Module.screenContext = canvas.getContext('2d');
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  Module.screenContext.putImageData(new ImageData(bytes, width, height), left, top);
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

struct ScheduledTimer {
  Form* form;
  double due;
  uint64_t order;  // ties fire in the order the timers were started
};

std::map<Timer*, ScheduledTimer>& Schedule() {
  static std::map<Timer*, ScheduledTimer> schedule;
  return schedule;
}
uint64_t g_timerOrder = 0;
uintptr_t g_nextHandle = 0x10000;
bool g_quit = false;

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
    dirty_ = {Rect{0, 0, bounds.width, bounds.height}};
  }
  void SetVisible(bool visible) override { visible_ = visible; }
  void Invalidate(const Rect& area) override {
    dirty_.push_back(area);
    // Many small areas are merged into one, as a window's update region would be.
    if (dirty_.size() > 64) {
      Rect all;
      for (const Rect& r : dirty_) all = Union(all, r);
      dirty_ = {all};
    }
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
        *out++ = 0xFF;
      }
    pomu_js_present(rgba_.data(), area.left, area.top, area.width, area.height);
  }
  void SetColorKey(bool, Color) override {}
  void SetImeEnabled(bool) override {}
  void TimerChanged(Timer& timer) override {
    if (timer.Enabled())
      Schedule()[&timer] = ScheduledTimer{&form_, emscripten_get_now() + timer.Interval(), ++g_timerOrder};
    else
      Schedule().erase(&timer);
  }
  void TimerDestroyed(Timer& timer) override { Schedule().erase(&timer); }
  // A page is not told when the display sleeps; it is hidden instead, and then nothing runs.
  void WatchDisplayPower() override {}
  void Destroy() override {
    destroyed_ = true;
    for (auto it = Schedule().begin(); it != Schedule().end();)
      it = it->second.form == &form_ ? Schedule().erase(it) : std::next(it);
  }
  uintptr_t NativeHandle() const override { return handle_; }

  // Paints the areas asked for since the last frame. The list is taken first: painting may
  // ask for more areas, which wait for the next frame.
  void PaintWaitingAreas() {
    if (dirty_.empty() || !visible_ || destroyed_) return;
    std::vector<Rect> areas;
    areas.swap(dirty_);
    for (const Rect& area : areas) form_.PaintArea(area);
  }
  Form& form() { return form_; }

 private:
  Form& form_;
  uintptr_t handle_;
  Rect bounds_;
  bool visible_ = false, destroyed_ = false;
  std::vector<Rect> dirty_;
  std::vector<uint8_t> rgba_;
};

}  // namespace

namespace web {

double RunDueTimers(double now) {
  // The timers due now, in time order. After a stall (a hidden page, a busy machine) a
  // timer fires once and its next tick is an interval from now, not a burst of catch-up ticks.
  std::vector<std::pair<Timer*, ScheduledTimer>> due;
  for (const auto& entry : Schedule())
    if (entry.second.due <= now) due.push_back(entry);
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a.second.due != b.second.due ? a.second.due < b.second.due : a.second.order < b.second.order;
  });
  for (const auto& entry : due) {
    auto it = Schedule().find(entry.first);
    // A handler before it may have stopped, restarted or destroyed this timer.
    if (it == Schedule().end() || it->second.order != entry.second.order || g_quit) continue;
    it->second.due = now + entry.first->Interval();
    it->second.order = ++g_timerOrder;
    entry.second.form->DispatchTimer(*entry.first);
  }
  double next = -1;
  for (const auto& entry : Schedule())
    if (next < 0 || entry.second.due < next) next = entry.second.due;
  return next;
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
void ClearQuit() { g_quit = false; }

}  // namespace web

std::unique_ptr<FormHost> CreateFormHost(Form& form, const FormStyle& style) {
  return std::make_unique<WebFormHost>(form, style);
}

// Application object: the page drives the play, so there is no loop to run; closing the
// main form asks the page to end the play.
namespace {
std::u16string g_title;
}  // namespace

void SetApplicationTitle(const std::u16string& title) { g_title = title; }
const std::u16string& ApplicationTitle() { return g_title; }
void HideApplicationWindow() {}
void TurnOffInputMethod() {}
int RunMessageLoop() { return 0; }
void QuitMessageLoop(int) { g_quit = true; }
// Events come between the page's callbacks; none can be handled in the middle of one.
void ProcessPendingMessages() {}

uint64_t ClockMilliseconds() { return static_cast<uint64_t>(emscripten_get_now()); }
// A page has no other program's windows (no preview host).
bool WindowExists(uintptr_t) { return false; }

}  // namespace platform
