// The installer's window on Win32, built from TForm1's design: a fixed-size window with
// a blue client area, the painted label and two real push buttons drawn with green bold
// captions. The window is owned by a zero-size application window titled with the
// application title, which carries the taskbar button and is minimised in place of the
// form, the way the component library's programs look on the taskbar.
#include <windows.h>
#include <shellapi.h>

#include "installer/setup_form.h"
#include "platform/forms/application.h"
#include "platform/forms/dpi_scale.h"
#include "platform/win32/message_filter.h"
#include "platform/win32/painted_text_report.h"
#include "platform/win32/win32_helpers.h"
#include "platform/win32/window_frame.h"

namespace installer {
namespace {

const wchar_t kAppClass[] = L"PomuranSetupApplication";
const wchar_t kFormClass[] = L"PomuranSetupForm";
// Not IDOK/IDCANCEL, which the dialog manager sends for Enter and Escape (handled below).
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

const int kButtonInstId = 101;
const int kButtonCancelId = 102;
// A single fixed border with the system menu and the minimise box.
const DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

HWND g_form = nullptr;  // for the message filter; one installer window per process

using platform::ColorRefOf;
using platform::Wide;

HFONT MakeFont(const FontDesign& design) {
  platform::Font font;
  font.name = design.name;
  font.height = design.height;
  font.style = design.bold ? platform::kBold : 0;
  return platform::CreateGdiFont(font);
}

// Tab, Space and Enter between the two buttons.
bool DialogKeys(void* msg) { return g_form && IsDialogMessageW(g_form, static_cast<MSG*>(msg)); }

class Win32SetupWindow : public SetupWindow {
 public:
  explicit Win32SetupWindow(TForm1& form)
      : form_(form), dpi_(platform::PrimaryMonitorDpi()), design_(ScaledDesign(form.Design(), dpi_)) {}
  ~Win32SetupWindow() override {
    if (form_window_) DestroyWindow(form_window_);
    if (app_window_) DestroyWindow(app_window_);
    g_form = nullptr;
    for (HFONT f : {label_font_, button_font_, form_font_})
      if (f) DeleteObject(f);
    if (background_) DeleteObject(background_);
  }

  bool Create();
  void Show() override;
  void Close() override;
  void OpenWithShell(const std::u16string& path) override {
    ShellExecuteW(form_window_, L"open", Wide(path), nullptr, nullptr, SW_SHOWNORMAL);
  }

 private:
  static LRESULT CALLBACK AppProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT HandleForm(UINT msg, WPARAM wp, LPARAM lp);
  void PaintLabel(HDC dc);
  void MakeFonts();
  void ChangeDpi(int dpi, const RECT& suggested);
  void LayOut();
  void FitFrame(bool centre);
  void ReportPaintedText(HWND asker);
  void DrawButton(const DRAWITEMSTRUCT& item);
  HWND AddButton(const char16_t* caption, const ControlPlace& place, int id);

  TForm1& form_;
  int dpi_;            // of the window's monitor
  FormDesign design_;  // the form's design at that DPI, fitted to the captions once shown
  HWND app_window_ = nullptr;
  HWND form_window_ = nullptr;
  HWND button_inst_ = nullptr;
  HWND button_cancel_ = nullptr;
  HWND last_focus_ = nullptr;
  HFONT form_font_ = nullptr, label_font_ = nullptr, button_font_ = nullptr;
  HBRUSH background_ = nullptr;
  bool closed_ = false;
};

bool RegisterClasses(HINSTANCE instance, WNDPROC appProc, WNDPROC formProc) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = platform::ProgramIcon(false);
  wc.hIconSm = platform::ProgramIcon(true);
  if (!GetClassInfoExW(instance, kAppClass, &wc)) {
    wc.lpfnWndProc = appProc;
    wc.lpszClassName = kAppClass;
    if (!RegisterClassExW(&wc)) return false;
  }
  if (!GetClassInfoExW(instance, kFormClass, &wc)) {
    wc.lpfnWndProc = formProc;
    wc.lpszClassName = kFormClass;
    if (!RegisterClassExW(&wc)) return false;
  }
  return true;
}

bool Win32SetupWindow::Create() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterClasses(instance, AppProc, FormProc)) return false;
  const FormDesign& design = design_;
  MakeFonts();
  background_ = CreateSolidBrush(ColorRefOf(design.background));

  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  app_window_ = CreateWindowExW(0, kAppClass, Wide(platform::ApplicationTitle()),
                                WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, screenW / 2,
                                screenH / 2, 0, 0, nullptr, nullptr, instance, this);
  if (!app_window_) return false;

  // The client area has the design's size and the window is centred on the desktop (and
  // laid out again for its captions when it shows).
  const RECT r = platform::FrameForClient(design.clientWidth, design.clientHeight, kFormStyle, 0, dpi_);
  const int width = r.right - r.left, height = r.bottom - r.top;
  form_window_ = CreateWindowExW(0, kFormClass, Wide(kFormCaption), kFormStyle, (screenW - width) / 2,
                                 (screenH - height) / 2, width, height, app_window_, nullptr, instance, this);
  if (!form_window_) return false;
  SendMessageW(form_window_, WM_SETFONT, reinterpret_cast<WPARAM>(form_font_), FALSE);
  button_inst_ = AddButton(kInstallCaption, design.buttonInst, kButtonInstId);
  button_cancel_ = AddButton(kCancelCaption, design.buttonCancel, kButtonCancelId);
  if (!button_inst_ || !button_cancel_) return false;
  last_focus_ = button_inst_;  // the first control in tab order

  g_form = form_window_;
  static bool filterAdded = false;
  if (!filterAdded) platform::AddMessageFilter(DialogKeys);
  filterAdded = true;
  return true;
}

void Win32SetupWindow::MakeFonts() {
  for (HFONT f : {label_font_, button_font_, form_font_})
    if (f) DeleteObject(f);
  form_font_ = MakeFont(design_.font);
  label_font_ = MakeFont(design_.label1Font);
  button_font_ = MakeFont(design_.buttonFont);
}

// The design at the window's DPI fitted to the captions as measured in the fonts there, and
// the buttons moved to their places.
void Win32SetupWindow::LayOut() {
  design_ = LaidOutDesign(form_.Design(), form_.Label1Caption(), dpi_);
  const std::pair<HWND, const ControlPlace*> buttons[] = {{button_inst_, &design_.buttonInst},
                                                          {button_cancel_, &design_.buttonCancel}};
  for (const auto& [button, place] : buttons)
    MoveWindow(button, place->left, place->top, place->width, place->height, TRUE);
}

// The window to the laid-out client size: centred on the desktop, or keeping its corner.
void Win32SetupWindow::FitFrame(bool centre) {
  platform::FitFrameToClient(form_window_, design_.clientWidth, design_.clientHeight, kFormStyle, 0, dpi_, centre);
  InvalidateRect(form_window_, nullptr, TRUE);
}

// Moved to a monitor of another DPI: the buttons and fonts are laid out again at the new
// DPI, and the window takes the place the system suggests, at the laid-out size.
void Win32SetupWindow::ChangeDpi(int dpi, const RECT& suggested) {
  dpi_ = dpi;
  design_ = ScaledDesign(form_.Design(), dpi);
  MakeFonts();
  SendMessageW(form_window_, WM_SETFONT, reinterpret_cast<WPARAM>(form_font_), FALSE);
  for (HWND button : {button_inst_, button_cancel_})
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(button_font_), FALSE);
  LayOut();
  SetWindowPos(form_window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  FitFrame(false);
}

// The painted label for a program that reads the window's layout from outside.
void Win32SetupWindow::ReportPaintedText(HWND asker) {
  const ControlPlace& place = design_.label1;
  platform::PaintedText label;
  label.box = RECT{place.left, place.top, place.left + place.width, place.top + place.height};
  label.font = platform::LogFontOf(label_font_);
  label.text.assign(Wide(form_.Label1Caption()));
  platform::SendPaintedTexts(form_window_, asker, {label});
}

HWND Win32SetupWindow::AddButton(const char16_t* caption, const ControlPlace& place, int id) {
  HWND button = CreateWindowExW(0, L"BUTTON", Wide(caption), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
                                place.left, place.top, place.width, place.height, form_window_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (button) SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(button_font_), FALSE);
  return button;
}

void Win32SetupWindow::Show() {
  LayOut();
  FitFrame(true);
  ShowWindow(app_window_, SW_SHOWNA);
  ShowWindow(form_window_, SW_SHOWNORMAL);
  UpdateWindow(form_window_);
  SetForegroundWindow(form_window_);
}

// Hides both windows and ends the message loop; the windows themselves go when this
// object does, after the loop, so no handler runs on a destroyed window.
void Win32SetupWindow::Close() {
  if (closed_) return;
  closed_ = true;
  ShowWindow(form_window_, SW_HIDE);
  ShowWindow(app_window_, SW_HIDE);
  platform::QuitMessageLoop(0);
}

void Win32SetupWindow::PaintLabel(HDC dc) {
  const std::u16string& caption = form_.Label1Caption();
  if (caption.empty()) return;
  const FormDesign& design = design_;
  HGDIOBJ old = SelectObject(dc, label_font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorRefOf(design.label1Font.color));
  // Sized to its text: measure first, then draw in that box. "\r" breaks the line.
  const UINT flags = DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS;
  RECT box = {design.label1.left, design.label1.top, design.label1.left, design.label1.top};
  DrawTextW(dc, Wide(caption), static_cast<int>(caption.size()), &box, flags | DT_CALCRECT);
  DrawTextW(dc, Wide(caption), static_cast<int>(caption.size()), &box, flags);
  SelectObject(dc, old);
}

void Win32SetupWindow::DrawButton(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  wchar_t caption[64] = {0};
  GetWindowTextW(item.hwndItem, caption, 64);
  HGDIOBJ old = SelectObject(dc, button_font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorRefOf(design_.buttonFont.color));
  RECT text = r;
  if (pushed) OffsetRect(&text, 1, 1);
  DrawTextW(dc, caption, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  if (focused) {
    RECT f = r;
    InflateRect(&f, -4, -4);
    DrawFocusRect(dc, &f);
  }
}

LRESULT CALLBACK Win32SetupWindow::AppProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32SetupWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self) {
    switch (msg) {
      case WM_CLOSE:  // "close" from the taskbar button closes the form the usual way
        PostMessageW(self->form_window_, WM_CLOSE, 0, 0);
        return 0;
      case WM_SETFOCUS:  // activated from the taskbar: hand the focus to the form
        if (self->form_window_ && IsWindowVisible(self->form_window_) && IsWindowEnabled(self->form_window_))
          SetFocus(self->form_window_);
        return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK Win32SetupWindow::FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    auto* self = static_cast<Win32SetupWindow*>(create->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->form_window_ = hwnd;
  }
  auto* self = reinterpret_cast<Win32SetupWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  return self->HandleForm(msg, wp, lp);
}

LRESULT Win32SetupWindow::HandleForm(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(form_window_, &r);
      FillRect(reinterpret_cast<HDC>(wp), &r, background_);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(form_window_, &ps);
      PaintLabel(dc);
      EndPaint(form_window_, &ps);
      return 0;
    }
    case WM_DRAWITEM:
      DrawButton(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
      return TRUE;
    case WM_COMMAND: {
      // Clicks still queued when the installer is already closing do nothing.
      if (closed_) return 0;
      const int id = LOWORD(wp);
      if (id == kButtonInstId && HIWORD(wp) == BN_CLICKED) {
        form_.ButtonInstClick();
      } else if (id == kButtonCancelId && HIWORD(wp) == BN_CLICKED) {
        form_.ButtonCancelClick();
      } else if (id == IDOK && lp == 0) {
        // Enter: the focused button acts as the default one.
        HWND focus = GetFocus();
        if (focus == button_inst_ || focus == button_cancel_) SendMessageW(focus, BM_CLICK, 0, 0);
      } else if (id == IDCANCEL && lp == 0) {
        // Escape: the window's cancel action.
        form_.ButtonCancelClick();
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus == button_inst_ || focus == button_cancel_) last_focus_ = focus;
      } else if (last_focus_) {
        SetFocus(last_focus_);
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      // The form is minimised by minimising the application window it belongs to.
      if ((wp & 0xFFF0) == SC_MINIMIZE) {
        ShowWindow(app_window_, SW_MINIMIZE);
        return 0;
      }
      break;
    case WM_DPICHANGED:
      ChangeDpi(LOWORD(wp), *reinterpret_cast<const RECT*>(lp));
      return 0;
    case WM_CLOSE:  // the system menu's close does what "キャンセル" does
      form_.ButtonCancelClick();
      return 0;
    default:
      if (msg == platform::PaintedTextQueryMessage()) {
        ReportPaintedText(reinterpret_cast<HWND>(wp));
        return 1;
      }
      break;
  }
  return DefWindowProcW(form_window_, msg, wp, lp);
}

}  // namespace

std::unique_ptr<SetupWindow> CreateSetupWindow(TForm1& form) {
  auto window = std::make_unique<Win32SetupWindow>(form);
  if (!window->Create()) return nullptr;
  return window;
}

int RunSetupMessageLoop() { return platform::RunMessageLoop(); }

}  // namespace installer
