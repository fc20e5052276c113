/* A window for the Linux end-to-end tests to hand to the hack, as xscreensaver hands it
 * one: test_window X Y WIDTH HEIGHT [RRGGBB] makes an override-redirect window there (there
 * is no window manager on the virtual display), filled with the colour (default black),
 * maps it, prints its id in hexadecimal and keeps
 * it until SIGTERM. SIGUSR1 unmaps it and SIGUSR2 maps it again, as xscreensaver does when
 * it blanks or powers down. */
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

static volatile sig_atomic_t ended = 0, wanted = 0;
static void on_end(int signal) { (void)signal; ended = 1; }
static void on_unmap(int signal) { (void)signal; wanted = 1; }
static void on_map(int signal) { (void)signal; wanted = 2; }

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    fprintf(stderr, "usage: test_window X Y WIDTH HEIGHT [RRGGBB]\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) return 1;
  XSetWindowAttributes attributes = {0};
  attributes.override_redirect = True;
  /* A TrueColor screen of 24 bits: the pixel value is the colour. */
  attributes.background_pixel = argc == 6 ? strtoul(argv[5], NULL, 16) : BlackPixel(display, DefaultScreen(display));
  Window window = XCreateWindow(display, DefaultRootWindow(display), atoi(argv[1]), atoi(argv[2]),
                                (unsigned)atoi(argv[3]), (unsigned)atoi(argv[4]), 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, window);
  XSync(display, False);
  printf("0x%lx\n", (unsigned long)window);
  fflush(stdout);
  signal(SIGTERM, on_end);
  signal(SIGINT, on_end);
  signal(SIGUSR1, on_unmap);
  signal(SIGUSR2, on_map);
  while (!ended) {
    if (wanted == 1) XUnmapWindow(display, window);
    if (wanted == 2) XMapRaised(display, window);
    if (wanted) XSync(display, False);
    wanted = 0;
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
    }
    struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, 100);
  }
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return 0;
}
