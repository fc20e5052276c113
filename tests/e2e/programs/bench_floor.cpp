// Benchmark reference: the least a full-screen Win32 program can do that still animates
// like the screen saver. A topmost borderless window covering the primary screen, dark
// blue, with one 50 x 50 square that steps down one place every 150 ms (the fastest fall)
// and is repainted there: only the square's old and new places are painted again.
//
//   bench_floor [--seconds N] [--first-paint FILE]
//
// --first-paint writes the wall-clock time of the first WM_PAINT, in milliseconds since
// 1970, to FILE. The program ends after N seconds (default 600) or on any key.
#include "driver_common.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kSquare = 50;
constexpr UINT kStepMs = 150;
constexpr UINT_PTR kStepTimer = 1;
constexpr UINT_PTR kEndTimer = 2;
const COLORREF kBackground = RGB(0, 0, 128);
const COLORREF kSquareColour = RGB(255, 255, 0);

int g_width = 0, g_height = 0;
RECT g_square{};
std::wstring g_firstPaintFile;
bool g_painted = false;
HBRUSH g_backgroundBrush = nullptr, g_squareBrush = nullptr;

long long UnixMilliseconds() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  return static_cast<long long>(t.QuadPart / 10000ULL) - 11644473600000LL;
}

void WriteFirstPaint() {
  if (g_firstPaintFile.empty()) return;
  FILE* out = _wfopen(g_firstPaintFile.c_str(), L"w");
  if (!out) return;
  std::fprintf(out, "%lld\n", UnixMilliseconds());
  std::fclose(out);
}

// The square moves down one place per step, column by column, like balls filling a well.
void Step(HWND window) {
  InvalidateRect(window, &g_square, FALSE);
  int left = g_square.left, top = g_square.top + kSquare;
  if (top + kSquare > g_height) {
    top = 0;
    left += kSquare;
    if (left + kSquare > g_width) left = 0;
  }
  g_square = RECT{left, top, left + kSquare, top + kSquare};
  InvalidateRect(window, &g_square, FALSE);
}

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills what needs it
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      FillRect(dc, &ps.rcPaint, g_backgroundBrush);
      RECT overlap;
      if (IntersectRect(&overlap, &ps.rcPaint, &g_square)) FillRect(dc, &g_square, g_squareBrush);
      EndPaint(window, &ps);
      if (!g_painted) {
        g_painted = true;
        WriteFirstPaint();
      }
      return 0;
    }
    case WM_TIMER:
      if (wparam == kStepTimer) Step(window);
      else DestroyWindow(window);
      return 0;
    case WM_KEYDOWN:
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
  double seconds = 600;
  for (int i = 1; i < argc; ++i) {
    std::wstring a = argv[i];
    if (a == L"--seconds" && i + 1 < argc) {
      seconds = _wtof(argv[++i]);
    } else if (a == L"--first-paint" && i + 1 < argc) {
      g_firstPaintFile = argv[++i];
    } else {
      e2e::PrintLine(L"usage: bench_floor [--seconds N] [--first-paint FILE]");
      return 2;
    }
  }

  g_width = GetSystemMetrics(SM_CXSCREEN);
  g_height = GetSystemMetrics(SM_CYSCREEN);
  g_square = RECT{0, 0, kSquare, kSquare};
  g_backgroundBrush = CreateSolidBrush(kBackground);
  g_squareBrush = CreateSolidBrush(kSquareColour);

  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW cls{};
  cls.lpfnWndProc = FloorProc;
  cls.hInstance = instance;
  cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
  cls.lpszClassName = L"BenchFloor";
  if (!RegisterClassW(&cls)) return 1;
  HWND window = CreateWindowExW(WS_EX_TOPMOST, L"BenchFloor", L"bench_floor", WS_POPUP | WS_VISIBLE, 0, 0, g_width,
                                g_height, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  SetTimer(window, kStepTimer, kStepMs, nullptr);
  SetTimer(window, kEndTimer, static_cast<UINT>(seconds * 1000), nullptr);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  DeleteObject(g_backgroundBrush);
  DeleteObject(g_squareBrush);
  return 0;
}
