// The preview's host window on Windows: it must exist, is shown, and gives its size.
#include "app/win32/launch_request_win32.h"

#include <windows.h>

#include "app/windows_launch_syntax.h"

LaunchRequest WindowsLaunchRequest(const std::vector<std::u16string>& args) {
  LaunchRequest request = ParseWindowsLaunchArguments(args);
  if (request.mode != LaunchRequest::Mode::Preview) return request;
  const HWND host = reinterpret_cast<HWND>(request.previewParent);
  if (!IsWindow(host)) {
    request.mode = LaunchRequest::Mode::None;
    request.exitCode = LaunchRequest::kPreviewHostGone;
    return request;
  }
  ShowWindow(host, SW_SHOW);
  RECT r = {};
  GetWindowRect(host, &r);
  request.previewSize = platform::Size{r.right - r.left, r.bottom - r.top};
  return request;
}
