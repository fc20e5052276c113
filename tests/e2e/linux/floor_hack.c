/* The benchmark's floor: the least an X11 screen-saver hack does. It draws one 50 x 50
 * square with XPutImage every 150 ms into the window it is given (-window-id ID, -root, or
 * $XSCREENSAVER_WINDOW) and sleeps in between; SIGTERM ends it. Its CPU and memory, and
 * its X server's, are what the real hack is measured against. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static volatile sig_atomic_t ended = 0;
static void on_end(int signal) { (void)signal; ended = 1; }

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "floor_hack: no display\n");
    return 1;
  }
  Window window = DefaultRootWindow(display);
  const char* given = getenv("XSCREENSAVER_WINDOW");
  for (int i = 1; i < argc; ++i)
    if (!strcmp(argv[i], "-window-id") && i + 1 < argc) given = argv[++i];
  if (given && *given) window = (Window)strtoul(given, NULL, 0);
  signal(SIGTERM, on_end);
  signal(SIGINT, on_end);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  GC gc = XCreateGC(display, window, 0, NULL);
  char* pixels = malloc(50 * 50 * 4);
  XImage* image = XCreateImage(display, attributes.visual, attributes.depth, ZPixmap, 0, pixels, 50, 50, 32, 0);
  unsigned step = 0;
  while (!ended) {
    for (int i = 0; i < 50 * 50; ++i) ((unsigned*)pixels)[i] = (step * 0x010203u) & 0xFFFFFF;
    XPutImage(display, window, gc, image, 0, 0, (int)(step * 7 % 400), (int)(step * 3 % 300), 50, 50);
    XFlush(display);
    ++step;
    struct timespec wait = {0, 150 * 1000000L};
    nanosleep(&wait, NULL);
  }
  XDestroyImage(image);
  XFreeGC(display, gc);
  XCloseDisplay(display);
  return 0;
}
