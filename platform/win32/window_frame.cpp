/*
 * Turns a wanted client size into an outer window rectangle, from which FitFrameToClient takes
 * only width and height, the position coming from the window's present corner or the primary
 * screen.
 */
#include "platform/win32/window_frame.h"

#include "platform/win32/late_bound.h"

namespace platform {

RECT FrameForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi) {
  using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = LateBound<AdjustForDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
  RECT frame = {0, 0, clientWidth, clientHeight};
  if (!adjustForDpi || !adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
    // A failed call may have altered the rectangle, so the fallback starts again from the client
    // size.
    frame = RECT{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  }
  return frame;
}

void FitFrameToClient(HWND window, int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi,
                      bool centre) {
  const RECT frame = FrameForClient(clientWidth, clientHeight, style, exStyle, dpi);
  // With borders, left and top are negative, so right alone would be too small a width.
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  RECT place;
  GetWindowRect(window, &place);
  if (centre) {
    place.left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    place.top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  }
  SetWindowPos(window, nullptr, place.left, place.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace platform
