// Test driver: covers the whole screen with one plain colour, so that a see-through window
// started afterwards shows that colour wherever it draws nothing. Runs until its window is
// closed or the time is up.
//
//   backdrop [RRGGBB] [--seconds N]      (default colour FF8000, default 600 seconds)
#include "driver_common.h"

#include <string>

namespace {

COLORREF g_colour = RGB(0xFF, 0x80, 0x00);

LRESULT CALLBACK BackdropProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT area;
      GetClientRect(window, &area);
      HBRUSH brush = CreateSolidBrush(g_colour);
      FillRect(reinterpret_cast<HDC>(wparam), &area, brush);
      DeleteObject(brush);
      return 1;
    }
    case WM_TIMER:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  long long seconds = 600;
  for (int i = 1; i < argc; ++i) {
    std::wstring a = argv[i];
    if (a == L"--seconds" && i + 1 < argc && e2e::ParseNumber(argv[i + 1], seconds)) {
      ++i;
    } else if (a.size() == 6) {
      long long rgb = 0;
      if (!e2e::ParseNumber(L"0x" + a, rgb)) {
        e2e::PrintLine(L"backdrop: bad colour " + a);
        return 2;
      }
      g_colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    } else {
      e2e::PrintLine(L"usage: backdrop [RRGGBB] [--seconds N]");
      return 2;
    }
  }
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = BackdropProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"PomuBackdrop";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"PomuBackdrop", L"backdrop",
                                WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 2;
  SetTimer(window, 1, static_cast<UINT>(seconds * 1000), nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
