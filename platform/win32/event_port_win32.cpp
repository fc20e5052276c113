// Events on Win32: the thread's message queue and the system's tick count. One window
// timer, on a hidden message-only window, is kept armed at the time the core's next timer
// is due; its WM_TIMER runs the due timers and arms it again. Being a real timer message it
// keeps the priority of the window timers it replaces (after input and paint), and every
// loop dispatches it, also the ones the program does not own: a message box shown while
// the screen plays, the common dialogs, a dialog's modal loop.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/timing/scheduler.h"
#include "platform/win32/invalidation_batch.h"
#include "platform/win32/message_filter.h"

namespace platform {
namespace {

std::vector<MessageFilter> g_filters;

void Dispatch(MSG& msg) {
  for (MessageFilter filter : g_filters)
    if (filter(&msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

constexpr UINT_PTR kWakeTimer = 1;

class Win32EventPort : public EventPort {
 public:
  // The clock the system's timers run on, so a wake-up never finds its timer not yet due.
  uint64_t NowMs() override { return GetTickCount64(); }

  bool WaitForEvents(uint64_t deadlineMs) override {
    bool handled = false;
    if (!DrainQueue(handled)) return false;
    const uint64_t now = NowMs();
    if (!handled && now < deadlineMs) {
      const DWORD timeout = deadlineMs == kNoDeadline
                                ? INFINITE
                                : static_cast<DWORD>(std::min<uint64_t>(deadlineMs - now, INFINITE - 1));
      MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      if (!DrainQueue(handled)) return false;
    }
    // Timers that fell due while the queue was handled run now, after it, as timer
    // messages come after input and paint.
    if (TimerSchedule().WakeTime() <= NowMs()) RunTimers();
    return true;
  }

  void WakeAt(uint64_t dueMs) override { Arm(dueMs); }

  void PostQuit(int exitCode) override { PostQuitMessage(exitCode); }

 private:
  // Handles every message waiting now. False when the quit message came.
  static bool DrainQueue(bool& handled) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return false;
      Dispatch(msg);
      handled = true;
    }
    return true;
  }

  // The timers' repaints reach the windows when the pass is done (see InvalidationBatch).
  void RunTimers() {
    {
      InvalidationBatch batch;
      RunDueTimers();
    }
    Arm(TimerSchedule().WakeTime());
  }

  // Sets the wake-up to `dueMs`; kNoDeadline takes it away.
  void Arm(uint64_t dueMs) {
    if (dueMs == armedFor_ || !Window()) return;
    armedFor_ = dueMs;
    if (dueMs == kNoDeadline) {
      KillTimer(window_, kWakeTimer);
      return;
    }
    const uint64_t now = NowMs();
    const uint64_t delay = std::min<uint64_t>(dueMs > now ? dueMs - now : 0, USER_TIMER_MAXIMUM);
    // Shorter delays than USER_TIMER_MINIMUM are raised to it by the system, as they were
    // for the form timers.
    SetTimer(window_, kWakeTimer, static_cast<UINT>(delay), nullptr);
  }

  void Woken() {
    // A window timer repeats; each wake-up is armed anew for the next due time.
    KillTimer(window_, kWakeTimer);
    armedFor_ = kNoDeadline;
    RunTimers();
  }

  HWND Window() {
    if (window_) return window_;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WakeProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PomuranTimerWake";
    RegisterClassExW(&wc);
    window_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    return window_;
  }

  static LRESULT CALLBACK WakeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  HWND window_ = nullptr;
  uint64_t armedFor_ = kNoDeadline;
};

Win32EventPort& Port() {
  static Win32EventPort port;
  return port;
}

LRESULT CALLBACK Win32EventPort::WakeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER && wp == kWakeTimer) {
    Port().Woken();
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

void AddMessageFilter(MessageFilter filter) { g_filters.push_back(filter); }

EventPort& Events() { return Port(); }

}  // namespace platform
