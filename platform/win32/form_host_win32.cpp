// Forms on Win32: one window per form, painted through a 32-bit DIB section back buffer.
// Only the areas that changed are repainted and copied to the screen. Timers are window
// timers of the form's window.
#include <windows.h>
#include <imm.h>

#include <algorithm>
#include <list>
#include <map>
#include <vector>

#include "platform/canvas.h"
#include "platform/form.h"
#include "platform/win32/dib_info.h"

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

// A caption drawn in its box: per pixel the coverage of each colour channel (0 .. 255) and
// the text colour times that coverage, found by drawing the caption once over black and
// once over white.
struct TextImage {
  std::vector<Color> coverage;
  std::vector<Color> overBlack;
  size_t Bytes() const { return (coverage.size() + overBlack.size()) * sizeof(Color); }
};

// dst * (1 - a) + colour, channel by channel (colour already carries its coverage).
inline Color BlendOver(Color dst, Color a, Color colour) {
  Color out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned coverage = (a >> shift) & 0xFF, d = (dst >> shift) & 0xFF, c = (colour >> shift) & 0xFF;
    unsigned v = (d * (255 - coverage) + 127) / 255 + c;
    out |= (v > 255 ? 255u : v) << shift;
  }
  return out;
}

UINT DrawTextFlags(TextAlign align, bool wordWrap) {
  UINT flags = DT_NOPREFIX | DT_EXPANDTABS;
  flags |= align == TextAlign::Right ? DT_RIGHT : align == TextAlign::Center ? DT_CENTER : DT_LEFT;
  if (wordWrap) flags |= DT_WORDBREAK | DT_EDITCONTROL;
  else flags |= DT_SINGLELINE;
  return flags;
}

// One memory DC for text, kept for the life of the process: labels measure their caption
// in it at every change, and captions are drawn into its 32-bit DIB section, which grows
// when a larger caption comes. Making a DC and a DIB section per caption or measurement
// costs several calls to the window system, and new captions come with every ball.
class TextScratch {
 public:
  // The DC (with whatever surface it has so far), or null when it cannot be made.
  HDC Dc() {
    if (!dc_) {
      dc_ = CreateCompatibleDC(nullptr);
      if (dc_) SetBkMode(dc_, TRANSPARENT);
    }
    return dc_;
  }
  // The DC's surface, at least width x height; null when it cannot be made.
  Color* Surface(int width, int height) {
    if (bits_ && width <= width_ && height <= height_) return bits_;
    HDC dc = Dc();
    if (!dc) return nullptr;
    const int newWidth = std::max(width, width_), newHeight = std::max(height, height_);
    BITMAPINFO info = TopDownDibInfo(newWidth, newHeight);
    Color* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    if (!dib || !bits) {
      if (dib) DeleteObject(dib);
      return nullptr;
    }
    SelectObject(dc, dib);
    if (dib_) DeleteObject(dib_);  // the smaller surface, now selected out
    dib_ = dib;
    bits_ = bits;
    width_ = newWidth;
    height_ = newHeight;
    return bits_;
  }
  int stride() const { return width_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  Color* bits_ = nullptr;
  int width_ = 0, height_ = 0;
};

TextScratch& Scratch() {
  static TextScratch scratch;
  return scratch;
}

TextImage DrawTextImage(int width, int height, const std::u16string& text, const Font& font, TextAlign align,
                        bool wordWrap) {
  TextImage image;
  const size_t count = static_cast<size_t>(width) * height;
  TextScratch& scratch = Scratch();
  Color* bits = scratch.Surface(width, height);
  if (!bits) {
    image.coverage.assign(count, 0);
    image.overBlack.assign(count, 0);
    return image;
  }
  HDC dc = scratch.Dc();
  const size_t stride = static_cast<size_t>(scratch.stride());
  HGDIOBJ oldFont = SelectObject(dc, FontHandle(font));
  SetTextColor(dc, RGB(RedOf(font.color), GreenOf(font.color), BlueOf(font.color)));
  const UINT flags = DrawTextFlags(align, wordWrap);
  // DrawText clips to the box, so the surface beyond it is neither touched nor read.
  auto drawOver = [&](Color background) {
    for (int y = 0; y < height; ++y) std::fill_n(bits + y * stride, width, background);
    RECT r = {0, 0, width, height};
    DrawTextW(dc, W(text), static_cast<int>(text.size()), &r, flags);
    GdiFlush();
  };
  drawOver(0x000000);
  image.overBlack.resize(count);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.overBlack[static_cast<size_t>(y) * width + x] = bits[y * stride + x] & 0xFFFFFF;
  drawOver(0xFFFFFF);
  image.coverage.resize(count);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      const Color overWhite = bits[y * stride + x];
      Color a = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const int white = (overWhite >> shift) & 0xFF, black = (image.overBlack[i] >> shift) & 0xFF;
        int coverage = 255 - (white - black);
        a |= static_cast<Color>(coverage < 0 ? 0 : coverage > 255 ? 255 : coverage) << shift;
      }
      image.coverage[i] = a;
    }
  }
  SelectObject(dc, oldFont);
  return image;
}

// The captions drawn lately, least recently used dropped first beyond a few megabytes.
class TextCache {
 public:
  const TextImage& Get(int width, int height, const std::u16string& text, const Font& font, TextAlign align,
                       bool wordWrap) {
    std::u16string key = text;
    key += u'\0';
    key += font.name;
    for (uint32_t v : {static_cast<uint32_t>(width), static_cast<uint32_t>(height), static_cast<uint32_t>(font.height),
                       static_cast<uint32_t>(font.style), static_cast<uint32_t>(font.color),
                       static_cast<uint32_t>(align), static_cast<uint32_t>(wordWrap)}) {
      key += static_cast<char16_t>(v & 0xFFFF);
      key += static_cast<char16_t>(v >> 16);
    }
    auto found = index_.find(key);
    if (found != index_.end()) {
      entries_.splice(entries_.begin(), entries_, found->second);
      return found->second->second;
    }
    entries_.emplace_front(key, DrawTextImage(width, height, text, font, align, wordWrap));
    index_[key] = entries_.begin();
    bytes_ += entries_.front().second.Bytes();
    while (bytes_ > kLimitBytes && entries_.size() > 1) {
      bytes_ -= entries_.back().second.Bytes();
      index_.erase(entries_.back().first);
      entries_.pop_back();
    }
    return entries_.front().second;
  }

 private:
  static constexpr size_t kLimitBytes = 4u << 20;
  std::list<std::pair<std::u16string, TextImage>> entries_;
  std::map<std::u16string, std::list<std::pair<std::u16string, TextImage>>::iterator> index_;
  size_t bytes_ = 0;
};

// The back buffer: a 32-bit DIB section that holds one band of the form at a time. A paint
// is composed band by band, each copied to the window as soon as it is done, so the buffer
// stays at about a megabyte even for the full-screen first frame: a full-screen buffer
// would cost eight megabytes of fresh memory and its page faults at every start, and every
// paint composes its whole area from the controls anyway.
class BandCanvas : public Canvas {
 public:
  static constexpr int kBandPixels = 256 * 1024;

  ~BandCanvas() override { Release(); }

  // Bands are as wide as the form and as many rows high as the pixel budget allows.
  void SetFormSize(int width, int height) {
    const int bandWidth = std::max(width, 1);
    const int bandRows = std::max(1, std::min(std::max(height, 1), kBandPixels / bandWidth));
    if (bandWidth == width_ && bandRows == rows_ && dc_) return;
    Release();
    BITMAPINFO info = TopDownDibInfo(bandWidth, bandRows);
    dc_ = CreateCompatibleDC(nullptr);
    dib_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    if (!dc_ || !dib_ || !bits_) {
      Release();
      return;
    }
    old_ = SelectObject(dc_, dib_);
    width_ = bandWidth;
    rows_ = bandRows;
  }
  int BandWidth() const { return width_; }
  int BandRows() const { return rows_; }
  bool Ready() const { return bits_ != nullptr; }
  // The next paint goes to `band` of the form (at most the form's width and BandRows() high).
  void StartBand(const Rect& band) { band_ = band; }

  PixelView Pixels() override { return PixelView{bits_, band_.width, band_.height, width_, band_.left, band_.top}; }

  // Drawing text through GDI costs far more than the pixels it touches, and the same
  // captions are painted again at every step of a falling ball. Each caption is therefore
  // drawn once, in its box, and kept as coverage and colour per pixel (TextImage); a
  // repaint only blends that over what lies below, as GDI's own blending does.
  void PaintText(const Rect& box, const Rect& clip, const std::u16string& text, const Font& font, TextAlign align,
                bool wordWrap) override {
    Rect area = Intersect(Intersect(box, clip), band_);
    if (area.empty() || text.empty()) return;
    const TextImage& image = textCache_.Get(box.width, box.height, text, font, align, wordWrap);
    const PixelView view = Pixels();
    for (int y = area.top; y < area.bottom(); ++y) {
      const size_t row = static_cast<size_t>(y - box.top) * box.width;
      const Color* coverage = &image.coverage[row];
      const Color* colour = &image.overBlack[row];
      Color* d = &view.at(area.left, y);
      for (int x = area.left; x < area.right(); ++x, ++d) {
        const Color a = coverage[x - box.left];
        if (a == 0) continue;
        *d = BlendOver(*d, a, colour[x - box.left]);
      }
    }
  }

  HDC dc() const { return dc_; }

 private:
  void Release() {
    if (dc_) {
      if (old_) SelectObject(dc_, old_);
      DeleteDC(dc_);
    }
    if (dib_) DeleteObject(dib_);
    dc_ = nullptr;
    dib_ = nullptr;
    old_ = nullptr;
    bits_ = nullptr;
    width_ = rows_ = 0;
  }
  HDC dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ old_ = nullptr;
  Color* bits_ = nullptr;
  int width_ = 0, rows_ = 0;
  Rect band_;
  TextCache textCache_;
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
    canvas_.SetFormSize(bounds.width, bounds.height);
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
  // Areas are collected while a message is handled and handed to the window when it is
  // done, merged where they overlap or touch: a moving ball and its letter, old and new
  // place, become one area instead of four calls to the window system.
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
    if (depth_ == 0) FlushInvalid();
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
    // The update region's bounding box is composed and copied to the window, band by band
    // (see BandCanvas). The invalid areas are merged before they reach the window (see
    // Invalidate), so the box is mostly the region itself, and asking the window system
    // for the region's rectangles costs more than the few pixels the box adds.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    const Rect area = Intersect(Rect{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                                     ps.rcPaint.bottom - ps.rcPaint.top},
                                Rect{0, 0, canvas_.BandWidth(), ps.rcPaint.bottom});
    if (!area.empty() && canvas_.Ready()) {
      for (int top = area.top; top < area.bottom(); top += canvas_.BandRows()) {
        const Rect band{area.left, top, area.width, std::min(canvas_.BandRows(), area.bottom() - top)};
        canvas_.StartBand(band);
        form_.Paint(canvas_, band);
        BitBlt(dc, band.left, band.top, band.width, band.height, canvas_.dc(), 0, 0, SRCCOPY);
      }
    }
    EndPaint(hwnd_, &ps);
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
        self->canvas_.SetFormSize(LOWORD(lp), HIWORD(lp));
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
        if (it != self->timers_.end()) {
          ++self->depth_;
          form.DispatchTimer(*it->second);
          --self->depth_;
          self->FlushInvalid();
        }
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
  std::vector<Rect> pending_;
  int depth_ = 0;
  BandCanvas canvas_;
  std::map<Timer*, UINT_PTR> timerIds_;
  std::map<UINT_PTR, Timer*> timers_;
  UINT_PTR lastTimerId_ = 0;
};

}  // namespace

std::unique_ptr<FormHost> CreateFormHost(Form& form, const FormStyle& style) {
  return std::make_unique<Win32FormHost>(form, style);
}

Size MeasureText(const Font& font, const std::u16string& text) {
  HDC dc = Scratch().Dc();
  if (!dc) return Size{0, 0};
  HGDIOBJ old = SelectObject(dc, FontHandle(font));
  SIZE size = {0, 0};
  GetTextExtentPoint32W(dc, W(text), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  return Size{size.cx, size.cy};
}

}  // namespace platform
