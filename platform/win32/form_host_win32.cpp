// Forms on Win32: one window per form. Only the areas that changed are repainted: the form
// composes them band by band (platform/forms/band_compositor.h) and each band is copied to the
// window with StretchDIBits. The timers are the core's (platform/timing/scheduler.h);
// event_port_win32.cpp wakes them.
#include <windows.h>
#include <imm.h>

#include <cstring>

#include <algorithm>
#include <vector>

#include "platform/forms/form.h"
#include "platform/win32/dib_info.h"
#include "platform/win32/invalidation_batch.h"
#include "platform/win32/see_through_mouse.h"
#include "platform/win32/win32_helpers.h"

namespace platform {
namespace {

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

class Win32FormHost;
// The open invalidation batches, and the hosts that collected areas in them.
int g_batchDepth = 0;
std::vector<Win32FormHost*> g_batchedHosts;

// GUID_CONSOLE_DISPLAY_STATE, spelled out so no GUID library is needed.
const GUID kConsoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

class Win32FormHost : public FormHost {
 public:
  Win32FormHost(Form& form, const FormStyle& style) : form_(form) {
    RegisterFormClass(style.className);
    DWORD windowStyle = style.parent ? WS_CHILD : WS_POPUP;
    if (!style.borderless) windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    DWORD exStyle = 0;
    if (style.toolWindow) exStyle |= WS_EX_TOOLWINDOW;
    if (style.topMost) exStyle |= WS_EX_TOPMOST;
    hwnd_ = CreateWindowExW(exStyle, W(style.className), W(style.caption), windowStyle, 0, 0, 0, 0,
                            reinterpret_cast<HWND>(style.parent), nullptr, GetModuleHandleW(nullptr), this);
  }
  ~Win32FormHost() override { Destroy(); }

  void SetBounds(const Rect& bounds) override {
    if (hwnd_) SetWindowPos(hwnd_, nullptr, bounds.left, bounds.top, bounds.width, bounds.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void SetVisible(bool visible) override {
    if (!hwnd_) return;
    if (visible) ApplyColorKey();
    // The guard ends before the window hides: hiding changes the active window, which
    // waits for the window below, and under Wine that window's thread may itself be
    // waiting for the hook to take the release of the click that ended the screen.
    if (!visible) GuardMouse(false);
    ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
    GuardMouse();
    if (visible) {
      SetForegroundWindow(hwnd_);
      UpdateWindow(hwnd_);
    }
  }
  // A shown see-through window takes every mouse event inside it (see_through_mouse.h).
  void GuardMouse(bool shown = true) {
    const bool guarded = shown && hwnd_ && colorKeyEnabled_ && IsWindowVisible(hwnd_);
    if (guarded == mouseGuarded_) return;
    mouseGuarded_ = guarded;
    GuardSeeThroughWindow(hwnd_, guarded);
  }
  // Areas are collected while the timers run and handed to the window when they are done
  // (InvalidationBatch), merged where they overlap or touch.
  void Invalidate(const Rect& area) override {
    if (!hwnd_) return;
    Rect merged = area;
    for (size_t i = 0; i < pending_.size();) {
      if (Touch(pending_[i], merged)) {
        merged = Union(merged, pending_[i]);
        pending_.erase(pending_.begin() + i);
        i = 0;
      } else {
        ++i;
      }
    }
    pending_.push_back(merged);
    if (g_batchDepth == 0)
      FlushInvalid();
    else if (std::find(g_batchedHosts.begin(), g_batchedHosts.end(), this) == g_batchedHosts.end())
      g_batchedHosts.push_back(this);
  }
  void FlushInvalid() {
    if (!hwnd_) {
      pending_.clear();
      return;
    }
    for (const Rect& area : pending_) {
      RECT r = {area.left, area.top, area.right(), area.bottom()};
      InvalidateRect(hwnd_, &r, FALSE);
    }
    pending_.clear();
  }
  static bool Touch(const Rect& a, const Rect& b) {
    return a.left <= b.right() && b.left <= a.right() && a.top <= b.bottom() && b.top <= a.bottom();
  }
  // A colour key set while the window is hidden takes effect when it is shown. The screen's
  // design switches the key on and its start-up switches it off again when a background is
  // shown: applied at once, that made the window layered and plain again before it was
  // ever seen, and each change costs the window system a new surface (tens of milliseconds
  // before the first frame under Wine).
  void SetColorKey(bool enabled, Color key) override {
    if (!hwnd_) return;
    colorKeyEnabled_ = enabled;
    colorKey_ = key;
    colorKeyPending_ = true;
    if (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE) ApplyColorKey();
  }
  void ApplyColorKey() {
    if (!colorKeyPending_) return;
    colorKeyPending_ = false;
    LONG_PTR ex = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
    if (colorKeyEnabled_) {
      SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, ex | WS_EX_LAYERED);
      SetLayeredWindowAttributes(hwnd_, RGB(RedOf(colorKey_), GreenOf(colorKey_), BlueOf(colorKey_)), 0, LWA_COLORKEY);
    } else if (ex & WS_EX_LAYERED) {
      SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
    GuardMouse();
  }
  void SetImeEnabled(bool enabled) override {
    if (!hwnd_) return;
    if (enabled) {
      if (savedIme_) ImmAssociateContext(hwnd_, savedIme_);
      savedIme_ = nullptr;
    } else {
      HIMC previous = ImmAssociateContext(hwnd_, nullptr);
      if (previous) savedIme_ = previous;
    }
  }
  void WatchDisplayPower() override {
    if (!hwnd_ || powerNotify_) return;
    powerNotify_ = RegisterPowerSettingNotification(hwnd_, &kConsoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE);
  }
  void Destroy() override {
    g_batchedHosts.erase(std::remove(g_batchedHosts.begin(), g_batchedHosts.end(), this), g_batchedHosts.end());
    if (powerNotify_) UnregisterPowerSettingNotification(powerNotify_);
    powerNotify_ = nullptr;
    if (!hwnd_) return;
    if (mouseGuarded_) GuardSeeThroughWindow(hwnd_, false);
    mouseGuarded_ = false;
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }
  uintptr_t NativeHandle() const override { return reinterpret_cast<uintptr_t>(hwnd_); }
  void PresentBand(const PixelView& band) override {
    if (!paintDc_) return;
    BITMAPINFO info = TopDownDibInfo(band.width, band.height);
    StretchDIBits(paintDc_, band.left, band.top, band.width, band.height, 0, 0, band.width, band.height, band.pixels,
                  &info, DIB_RGB_COLORS, SRCCOPY);
  }

 private:
  static void RegisterFormClass(const std::u16string& name) {
    static std::vector<std::u16string> registered;
    for (const auto& done : registered)
      if (done == name) return;
    registered.push_back(name);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // The program's own icon, as the dialogs have it: the task switcher shows it for the
    // screen, its covers and the preview.
    wc.hIcon = ProgramIcon(false);
    wc.hIconSm = ProgramIcon(true);
    wc.lpszClassName = W(registered.back());
    RegisterClassExW(&wc);
  }

  void Paint() {
    // The update region's bounding box is composed and copied to the window, band by band.
    // The invalid areas are merged before they reach the window (see Invalidate), so the
    // box is mostly the region itself, and asking the window system for the region's
    // rectangles costs more than the few pixels the box adds.
    PAINTSTRUCT ps;
    paintDc_ = BeginPaint(hwnd_, &ps);
    const Rect area{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                    ps.rcPaint.bottom - ps.rcPaint.top};
    form_.PaintArea(area);
    EndPaint(hwnd_, &ps);
    paintDc_ = nullptr;
  }

  static unsigned ShiftState() {
    unsigned shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= kShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= kCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= kAlt;
    return shift;
  }

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      reinterpret_cast<Win32FormHost*>(create->lpCreateParams)->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<Win32FormHost*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    Form& form = self->form_;
    switch (msg) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        self->Paint();
        return 0;
      case WM_SIZE:
        InvalidateRect(hwnd, nullptr, FALSE);
        if (wp != SIZE_MINIMIZED) form.DispatchResize(LOWORD(lp), HIWORD(lp));
        return 0;
      case WM_MOUSEMOVE:
        form.DispatchMouseMove(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
        return 0;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_XBUTTONDOWN: {
        MouseButton button = msg == WM_LBUTTONDOWN   ? MouseButton::Left
                             : msg == WM_RBUTTONDOWN ? MouseButton::Right
                             : msg == WM_MBUTTONDOWN ? MouseButton::Middle
                                                     : MouseButton::Extra;
        form.DispatchMouseDown(button, static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
        return msg == WM_XBUTTONDOWN ? TRUE : 0;
      }
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        form.DispatchKeyDown(static_cast<unsigned>(wp), ShiftState());
        return 0;
      case WM_SYSCOMMAND:
        if (form.DispatchSysCommand(static_cast<unsigned>(wp))) return 1;
        break;
      case WM_POWERBROADCAST:
        if (wp == PBT_POWERSETTINGCHANGE && lp) {
          // The console display's state: 0 off, 1 on, 2 dimmed (still showing).
          const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lp);
          if (IsEqualGUID(setting->PowerSetting, kConsoleDisplayState) && setting->DataLength >= sizeof(DWORD)) {
            DWORD state = 0;
            memcpy(&state, setting->Data, sizeof state);
            form.DispatchDisplayPower(state != 0);
          }
          return TRUE;
        }
        break;
      case WM_CLOSE:
        form.Close();
        return 0;
      case WM_DESTROY:
        // Reached only when the window is destroyed from outside (Destroy() clears the
        // link first): the preview's window goes with its host's window.
        self->hwnd_ = nullptr;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        form.DispatchWindowDestroyed();
        return 0;
      default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }

  Form& form_;
  HWND hwnd_ = nullptr;
  HIMC savedIme_ = nullptr;
  bool colorKeyEnabled_ = false, colorKeyPending_ = false;  // see SetColorKey
  bool mouseGuarded_ = false;                                // see GuardMouse
  Color colorKey_ = 0;
  HPOWERNOTIFY powerNotify_ = nullptr;
  std::vector<Rect> pending_;
  HDC paintDc_ = nullptr;  // the window's DC while a paint is composed
};

}  // namespace

InvalidationBatch::InvalidationBatch() { ++g_batchDepth; }

InvalidationBatch::~InvalidationBatch() {
  --g_batchDepth;
  std::vector<Win32FormHost*> hosts;
  hosts.swap(g_batchedHosts);
  for (Win32FormHost* host : hosts) host->FlushInvalid();
}

std::unique_ptr<FormHost> CreateFormHost(Form& form, const FormStyle& style) {
  return std::make_unique<Win32FormHost>(form, style);
}

}  // namespace platform
