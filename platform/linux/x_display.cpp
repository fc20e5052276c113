// The X connection: opened once, with the shared-memory extension when the server offers
// it on a local connection, and the DPI the desktop asks for in its X resources.
#include "platform/linux/x_display.h"

#include "platform/linux/x_errors.h"
#include "platform/linux/x_resources.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/extensions/XShm.h>

#include <cstdio>
#include <cstdlib>

namespace platform::x11 {
namespace {

Connection g_connection;
bool g_tried = false;
Target g_target = Target::OwnWindow;
Window g_given = 0;

// A remote display cannot attach our memory: only a connection to this machine gets XShm.
bool LocalDisplay(const char* name) {
  if (!name) return true;
  return name[0] == ':' || std::string(name).rfind("unix:", 0) == 0;
}

}  // namespace

bool OpenConnection() {
  if (g_tried) return g_connection.display != nullptr;
  g_tried = true;
  const char* name = std::getenv("DISPLAY");
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "pomuran-saver: cannot open the X display \"%s\"\n", name ? name : "");
    return false;
  }
  g_connection.display = display;
  RecordErrors();
  g_connection.screen = DefaultScreen(display);
  g_connection.root = RootWindow(display, g_connection.screen);
  int major = 0, minor = 0;
  Bool pixmaps = False;
  g_connection.shm = LocalDisplay(name) && XShmQueryVersion(display, &major, &minor, &pixmaps) &&
                     !std::getenv("POMURAN_NO_SHM");
  const char* resources = XResourceManagerString(display);
  const int dpi = resources ? DpiFromResources(resources) : 0;
  g_connection.dpi = dpi > 0 ? dpi : 96;
  return true;
}

Connection& X() { return g_connection; }

void CloseConnection() {
  if (g_connection.display) XCloseDisplay(g_connection.display);
  g_connection.display = nullptr;
}

void SetTarget(Target target, Window given) {
  g_target = target;
  g_given = given;
}

Target CurrentTarget() { return g_target; }

Window TargetWindow() {
  switch (g_target) {
    case Target::Root:
      return g_connection.root;
    case Target::Given:
      return g_given;
    case Target::OwnWindow:
      break;
  }
  return 0;
}

bool TargetWindowSize(int& width, int& height) {
  width = height = 0;
  const Window window = TargetWindow();
  if (!window || !g_connection.display) return false;
  XWindowAttributes attributes;
  ErrorTrap trap;
  if (!XGetWindowAttributes(g_connection.display, window, &attributes) || trap.Failed()) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

}  // namespace platform::x11
