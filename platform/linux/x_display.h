// The one X connection of the Linux backend and what the program tells it before the first
// form: where the screen draws (its own window, the root window, or a window it was given,
// as an xscreensaver hack is told), and the events that reach the program from outside the
// forms (the end signals, a new window size).
#pragma once
#include <cstdint>
#include <string>

// Xlib's own types, declared as Xlib does, so that a file of the core's forms can include
// this header without Xlib's macros (None, Status, ...) spoiling the core's names.
typedef struct _XDisplay Display;
typedef unsigned long Window;

namespace platform::x11 {

struct Connection {
  Display* display = nullptr;
  int screen = 0;
  Window root = 0;
  // The server shares memory with us (MIT-SHM on a local connection; POMURAN_NO_SHM set to
  // anything turns it off, for a server that offers it but cannot use it).
  bool shm = false;
  int dpi = 96;      // Xft.dpi of the X resources, else 96
};

// The open connection; only after OpenConnection succeeded.
Connection& X();
// Opens the display; false (and a message on stderr) when it cannot be opened.
bool OpenConnection();
void CloseConnection();

// Where the main form draws.
enum class Target {
  OwnWindow,  // a window of its own covering the primary monitor; input ends the play
  Root,       // the root window (-root)
  Given,      // a window made by another program (-window-id, $XSCREENSAVER_WINDOW)
};
void SetTarget(Target target, Window given = 0);
Target CurrentTarget();
// The window the main form draws in when it is not its own (Root, Given), or 0.
Window TargetWindow();
// The target window's size, read from the server (0 x 0 when it does not exist).
bool TargetWindowSize(int& width, int& height);

}  // namespace platform::x11
