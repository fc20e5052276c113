// The event port over the X connection: the wait handles the X events that are queued,
// paints the windows' waiting areas, then sleeps in poll() on the connection's socket and
// the end-signal pipe until the core's next timer is due. While the main window rests
// (unmapped or fully obscured) its timers are stopped, no timer is due, and the wait
// sleeps until an event comes: the hack costs no CPU then.
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

#include <algorithm>

#include "platform/backend.h"
#include "platform/forms/form.h"
#include "platform/linux/end_signals.h"
#include "platform/linux/x_display.h"
#include "platform/linux/x_windows.h"

namespace platform {
namespace {

class XEventPort : public EventPort {
 public:
  uint64_t NowMs() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec / 1000000);
  }

  bool WaitForEvents(uint64_t deadlineMs) override {
    if (TakeQuit()) return false;
    if (HandleWaiting()) return !TakeQuit();
    Display* display = x11::X().display;
    pollfd watched[2] = {{display ? ConnectionNumber(display) : -1, POLLIN, 0}, {x11::EndSignalFd(), POLLIN, 0}};
    int timeout = -1;
    if (deadlineMs != kNoDeadline) {
      const uint64_t now = NowMs();
      timeout = deadlineMs <= now ? 0 : static_cast<int>(std::min<uint64_t>(deadlineMs - now, 60000));
    }
    poll(watched, 2, timeout);
    HandleWaiting();
    return !TakeQuit();
  }

  // A wait that is not the message loop's (a message box's) does not exist here.
  void WakeAt(uint64_t) override {}

  void PostQuit(int) override { quitPosted_ = true; }

 private:
  bool TakeQuit() {
    if (!quitPosted_) return false;
    quitPosted_ = false;
    return true;
  }

  // The end signals, the queued events, then the paint of what they and the timers asked
  // for. True when anything was handled.
  bool HandleWaiting() {
    bool handled = false;
    if (x11::TakeEndSignal()) {
      handled = true;
      EndPlay();
    }
    Display* display = x11::X().display;
    if (!display) return handled;
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      x11::HandleWindowEvent(event);
      handled = true;
    }
    if (x11::MainWindowGone()) EndPlay();
    if (x11::PaintWaitingAreas()) handled = true;
    XFlush(display);
    return handled;
  }

  // The main form closes as when its window is closed: every loop ends.
  void EndPlay() {
    if (Form* main = x11::MainWindowForm()) {
      if (!main->Closed()) main->Close();
    }
    quitPosted_ = true;
  }

  bool quitPosted_ = false;
};

}  // namespace

EventPort& Events() {
  static XEventPort port;
  return port;
}

}  // namespace platform
