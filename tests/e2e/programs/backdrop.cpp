// Test driver: covers the whole screen with one plain colour, so that a see-through window
// started afterwards shows that colour wherever it draws nothing. Runs until its window is
// closed or the time is up. With --clicks it appends one line per mouse button pressed or
// released in its window to FILE ("down 1 X Y", "up 1 X Y"; 1 left, 2 right, 3 middle,
// 4 side), so a test can tell whether a click went through a window above it.
//
//   backdrop [RRGGBB] [--seconds N] [--clicks FILE]   (default FF8000, 600 seconds)
#include "driver_common.h"

#include <string>

namespace {

COLORREF g_colour = RGB(0xFF, 0x80, 0x00);
std::wstring g_clicks;  // the file the button lines go to; empty: none are written

void RecordButton(const wchar_t* what, int button, LPARAM lparam) {
  if (g_clicks.empty()) return;
  const std::string line = e2e::Utf8(std::wstring(what) + L" " + e2e::Num(button) + L" " +
                                     e2e::Num(static_cast<short>(LOWORD(lparam))) + L" " +
                                     e2e::Num(static_cast<short>(HIWORD(lparam))) + L"\n");
  HANDLE file = CreateFileW(g_clicks.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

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
    case WM_LBUTTONDOWN: RecordButton(L"down", 1, lparam); return 0;
    case WM_RBUTTONDOWN: RecordButton(L"down", 2, lparam); return 0;
    case WM_MBUTTONDOWN: RecordButton(L"down", 3, lparam); return 0;
    case WM_XBUTTONDOWN: RecordButton(L"down", 4, lparam); return TRUE;
    case WM_LBUTTONUP: RecordButton(L"up", 1, lparam); return 0;
    case WM_RBUTTONUP: RecordButton(L"up", 2, lparam); return 0;
    case WM_MBUTTONUP: RecordButton(L"up", 3, lparam); return 0;
    case WM_XBUTTONUP: RecordButton(L"up", 4, lparam); return TRUE;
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
    } else if (a == L"--clicks" && i + 1 < argc) {
      g_clicks = argv[++i];
    } else if (a.size() == 6) {
      long long rgb = 0;
      if (!e2e::ParseNumber(L"0x" + a, rgb)) {
        e2e::PrintLine(L"backdrop: bad colour " + a);
        return 2;
      }
      g_colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    } else {
      e2e::PrintLine(L"usage: backdrop [RRGGBB] [--seconds N] [--clicks FILE]");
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
