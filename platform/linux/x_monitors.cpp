// The X screen's monitors (see x_monitors.h).
#include "platform/linux/x_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

#include "platform/linux/x_display.h"
#include "platform/linux/x_errors.h"

namespace platform::x11 {
namespace {

// Asks the server for its monitors on each call, nothing being cached. Each source gives an empty
// list when it cannot answer, which lets ScreenMonitors fall through to the next. Its result is
// never empty and has the primary in front, so callers may use front() unchecked; WindowOnPrimary
// looks a window's centre up in that list.
std::vector<MonitorInfo> RandrMonitors(Display* display, Window root, int dpi) {
  std::vector<MonitorInfo> monitors;
  int events = 0, errors = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &events, &errors) || !XRRQueryVersion(display, &major, &minor)) return monitors;
  // The monitor requests came with RandR 1.5: 1.4 is turned away, 1.5 and 2.0 pass.
  if (major < 1 || (major == 1 && minor < 5)) return monitors;
  int count = 0;
  XRRMonitorInfo* list = XRRGetMonitors(display, root, True, &count);
  for (int i = 0; list && i < count; ++i)
    monitors.push_back(MonitorInfo{Rect{list[i].x, list[i].y, list[i].width, list[i].height}, dpi, list[i].primary != 0});
  if (list) XRRFreeMonitors(list);
  return monitors;
}

std::vector<MonitorInfo> XineramaMonitors(Display* display, int dpi) {
  std::vector<MonitorInfo> monitors;
  int events = 0, errors = 0;
  // The extension can be present without being active.
  if (!XineramaQueryExtension(display, &events, &errors) || !XineramaIsActive(display)) return monitors;
  int count = 0;
  XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
  // Xinerama has no primary: its first screen is the one programs treat as such.
  for (int i = 0; screens && i < count; ++i)
    monitors.push_back(
        MonitorInfo{Rect{screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height}, dpi, i == 0});
  if (screens) XFree(screens);
  return monitors;
}

}  // namespace

std::vector<MonitorInfo> ScreenMonitors() {
  Connection& x = X();
  std::vector<MonitorInfo> monitors;
  // Without a connection an assumed monitor keeps the list non-empty.
  if (!x.display) return {MonitorInfo{Rect{0, 0, 1024, 768}, 96, true}};
  monitors = RandrMonitors(x.display, x.root, x.dpi);
  // A single RandR monitor may hide several heads. Xinerama wins only with more entries: 2 against
  // 1 replaces the list, 1 against 1 keeps RandR's.
  if (monitors.size() <= 1) {
    std::vector<MonitorInfo> heads = XineramaMonitors(x.display, x.dpi);
    if (heads.size() > monitors.size()) monitors = heads;
  }
  if (monitors.empty()) {
    monitors.push_back(MonitorInfo{Rect{0, 0, DisplayWidth(x.display, x.screen), DisplayHeight(x.display, x.screen)},
                                   x.dpi, true});
  }
  // The primary first; a list without one takes its first.
  auto primary = std::find_if(monitors.begin(), monitors.end(), [](const MonitorInfo& m) { return m.primary; });
  if (primary == monitors.end()) {
    monitors.front().primary = true;
  } else {
    // Moves the primary to the front and keeps the others in order: A, B, C with C primary becomes
    // C, A, B.
    std::rotate(monitors.begin(), primary, primary + 1);
  }
  return monitors;
}

bool WindowOnPrimary(Window window) {
  Connection& x = X();
  if (!x.display || window == x.root) return true;
  XWindowAttributes attributes;
  // The window may vanish before either request. Both wait for a reply, so an error is already
  // recorded when the trap is asked.
  ErrorTrap trap;
  if (!XGetWindowAttributes(x.display, window, &attributes) || trap.Failed()) return true;
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(x.display, window, x.root, attributes.width / 2, attributes.height / 2, &rootX, &rootY, &child);
  if (trap.Failed()) return true;
  // Where monitors overlap, the first hit decides, so the primary wins.
  for (const MonitorInfo& monitor : ScreenMonitors())
    if (monitor.bounds.contains(rootX, rootY)) return monitor.primary;
  return true;
}

}  // namespace platform::x11
