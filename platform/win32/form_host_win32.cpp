// Forms on Win32: one window per form, painted through a 32-bit DIB section back buffer.
// Only the areas that changed are repainted and copied to the screen. Timers are window
// timers of the form's window.
#include <windows.h>
#include <imm.h>

#include <map>
#include <vector>

#include "platform/canvas.h"
#include "platform/form.h"

namespace platform {
namespace {


const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// Fonts are made once per distinct font and kept for the life of the process.
HFONT FontHandle(const Font& font) {
  static std::vector<std::pair<Font, HFONT>> cache;
  for (auto& entry : cache)
    if (entry.first.name == font.name && entry.first.height == font.height && entry.first.style == font.style)
      return entry.second;
  HFONT handle = CreateFontW(-font.height, 0, 0, 0, (font.style & kBold) ? FW_BOLD : FW_NORMAL,
                             (font.style & kItalic) != 0, (font.style & kUnderline) != 0, (font.style & kStrikeOut) != 0,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, W(font.name));
  cache.push_back({font, handle});
  return handle;
}

class DibCanvas : public Canvas {
 public:
  ~DibCanvas() override { Release(); }

  void Resize(int width, int height) {
    if (width == width_ && height == height_ && dc_) return;
    Release();
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down rows, as Bitmap has them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    dib_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, dib_);
    SetBkMode(dc_, TRANSPARENT);
  }

  PixelView Pixels() override {
    GdiFlush();  // GDI may still be writing into the section
    return PixelView{bits_, width_, height_, width_};
  }

  void PaintText(const Rect& box, const Rect& clip, const std::u16string& text, const Font& font, TextAlign align,
                bool wordWrap) override {
    int saved = SaveDC(dc_);
    IntersectClipRect(dc_, clip.left, clip.top, clip.right(), clip.bottom());
    SelectObject(dc_, FontHandle(font));
    SetTextColor(dc_, RGB(RedOf(font.color), GreenOf(font.color), BlueOf(font.color)));
    RECT r = {box.left, box.top, box.right(), box.bottom()};
    UINT flags = DT_NOPREFIX | DT_EXPANDTABS;
    flags |= align == TextAlign::Right ? DT_RIGHT : align == TextAlign::Center ? DT_CENTER : DT_LEFT;
    if (wordWrap) flags |= DT_WORDBREAK | DT_EDITCONTROL;
    else flags |= DT_SINGLELINE;
    DrawTextW(dc_, W(text), static_cast<int>(text.size()), &r, flags);
    RestoreDC(dc_, saved);
  }

  HDC dc() const { return dc_; }

 private:
  void Release() {
    if (dc_) {
      SelectObject(dc_, old_);
      DeleteObject(dib_);
      DeleteDC(dc_);
    }
    dc_ = nullptr;
  }
  HDC dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ old_ = nullptr;
  Color* bits_ = nullptr;
  int width_ = 0, height_ = 0;
};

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
    canvas_.Resize(bounds.width, bounds.height);
    if (hwnd_) SetWindowPos(hwnd_, nullptr, bounds.left, bounds.top, bounds.width, bounds.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void SetVisible(bool visible) override {
    if (!hwnd_) return;
    ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
    if (visible) {
      SetForegroundWindow(hwnd_);
      UpdateWindow(hwnd_);
    }
  }
  void Invalidate(const Rect& area) override {
    if (!hwnd_) return;
    RECT r = {area.left, area.top, area.right(), area.bottom()};
    InvalidateRect(hwnd_, &r, FALSE);
  }
  void SetColorKey(bool enabled, Color key) override {
    if (!hwnd_) return;
    LONG_PTR ex = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
    if (enabled) {
      SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, ex | WS_EX_LAYERED);
      SetLayeredWindowAttributes(hwnd_, RGB(RedOf(key), GreenOf(key), BlueOf(key)), 0, LWA_COLORKEY);
    } else if (ex & WS_EX_LAYERED) {
      SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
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
  void TimerChanged(Timer& timer) override {
    if (!hwnd_) return;
    UINT_PTR id = TimerId(timer);
    if (timer.Enabled()) SetTimer(hwnd_, id, static_cast<UINT>(timer.Interval()), nullptr);
    else KillTimer(hwnd_, id);
  }
  void TimerDestroyed(Timer& timer) override {
    auto it = timerIds_.find(&timer);
    if (it == timerIds_.end()) return;
    if (hwnd_) KillTimer(hwnd_, it->second);
    timers_.erase(it->second);
    timerIds_.erase(it);
  }
  void Destroy() override {
    if (!hwnd_) return;
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }
  uintptr_t NativeHandle() const override { return reinterpret_cast<uintptr_t>(hwnd_); }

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
    wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    wc.lpszClassName = W(registered.back());
    RegisterClassExW(&wc);
  }

  UINT_PTR TimerId(Timer& timer) {
    auto it = timerIds_.find(&timer);
    if (it != timerIds_.end()) return it->second;
    UINT_PTR id = ++lastTimerId_;
    timerIds_[&timer] = id;
    timers_[id] = &timer;
    return id;
  }

  void Paint() {
    // The update region's rectangles are composed one by one into the back buffer and
    // copied to the window, so a moving ball costs two small rectangles, not a frame.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    int kind = GetUpdateRgn(hwnd_, region, FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    std::vector<RECT> rects;
    if (kind != NULLREGION && kind != ERROR) {
      DWORD size = GetRegionData(region, 0, nullptr);
      std::vector<char> buffer(size);
      RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer.data());
      if (size && GetRegionData(region, size, data)) {
        RECT* r = reinterpret_cast<RECT*>(data->Buffer);
        rects.assign(r, r + data->rdh.nCount);
      }
    }
    if (rects.empty()) rects.push_back(ps.rcPaint);
    for (const RECT& r : rects) {
      Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
      if (area.empty()) continue;
      form_.Paint(canvas_, area);
      GdiFlush();
      BitBlt(dc, area.left, area.top, area.width, area.height, canvas_.dc(), area.left, area.top, SRCCOPY);
    }
    EndPaint(hwnd_, &ps);
    DeleteObject(region);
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
        self->canvas_.Resize(LOWORD(lp), HIWORD(lp));
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
      case WM_MOUSEMOVE:
        form.DispatchMouseMove(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
        return 0;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN: {
        MouseButton button = msg == WM_LBUTTONDOWN ? MouseButton::Left
                             : msg == WM_RBUTTONDOWN ? MouseButton::Right
                                                     : MouseButton::Middle;
        form.DispatchMouseDown(button, static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
        return 0;
      }
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        form.DispatchKeyDown(static_cast<unsigned>(wp), ShiftState());
        return 0;
      case WM_SYSCOMMAND:
        if (form.DispatchSysCommand(static_cast<unsigned>(wp))) return 1;
        break;
      case WM_TIMER: {
        auto it = self->timers_.find(wp);
        if (it != self->timers_.end()) form.DispatchTimer(*it->second);
        return 0;
      }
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
  DibCanvas canvas_;
  std::map<Timer*, UINT_PTR> timerIds_;
  std::map<UINT_PTR, Timer*> timers_;
  UINT_PTR lastTimerId_ = 0;
};

}  // namespace

std::unique_ptr<FormHost> CreateFormHost(Form& form, const FormStyle& style) {
  return std::make_unique<Win32FormHost>(form, style);
}

Size MeasureText(const Font& font, const std::u16string& text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontHandle(font));
  SIZE size = {0, 0};
  GetTextExtentPoint32W(dc, W(text), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  return Size{size.cx, size.cy};
}

}  // namespace platform
