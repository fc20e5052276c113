// The monitors of the desktop on Win32, with the DPI of each. A process that the system
// treats as per-monitor DPI-aware asks GetDpiForMonitor (shcore.dll, Windows 8.1 and later,
// found when first needed so the program still starts without it). Any other process gets
// the DPI of the screen's device context: Windows answers 96 there and scales the window
// itself, while Wine answers the configured DPI and does not scale, so either way the
// screen is drawn at the size the user sees.
#include <windows.h>

#include <algorithm>

#include "platform/win32/monitors_win32.h"
#include "platform/win32/late_bound.h"

namespace platform {
namespace {

constexpr int kEffectiveDpi = 0;         // MDT_EFFECTIVE_DPI
constexpr int kPerMonitorAware = 2;      // PROCESS_PER_MONITOR_DPI_AWARE
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetProcessDpiAwarenessFunction = HRESULT(WINAPI*)(HANDLE, int*);

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

bool PerMonitorAware() {
  static const auto getAwareness = LateBound<GetProcessDpiAwarenessFunction>(L"shcore.dll", "GetProcessDpiAwareness");
  int awareness = 0;
  return getAwareness && SUCCEEDED(getAwareness(nullptr, &awareness)) && awareness == kPerMonitorAware;
}

int MonitorDpi(HMONITOR monitor, int systemDpi) {
  static const auto getDpiForMonitor = LateBound<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
  UINT x = 0, y = 0;
  if (getDpiForMonitor && PerMonitorAware() && SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)) && x > 0)
    return static_cast<int>(x);
  return systemDpi;
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
  auto& monitors = *reinterpret_cast<std::vector<MonitorInfo>*>(context);
  MONITORINFO info = {};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  const RECT& r = info.rcMonitor;
  MonitorInfo entry;
  entry.bounds = Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
  entry.dpi = MonitorDpi(monitor, SystemDpi());
  entry.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
  monitors.push_back(entry);
  return TRUE;
}

}  // namespace

std::vector<MonitorInfo> EnumerateMonitors() {
  std::vector<MonitorInfo> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  std::stable_partition(monitors.begin(), monitors.end(), [](const MonitorInfo& m) { return m.primary; });
  if (monitors.empty() || !monitors.front().primary) {
    const Rect primary{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    monitors.insert(monitors.begin(), MonitorInfo{primary, SystemDpi(), true});
  }
  return monitors;
}

}  // namespace platform
