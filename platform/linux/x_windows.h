// The forms' X windows as the event port sees them: the events of the X connection go to
// the window they concern, and the waiting areas of every window are painted inside the
// wait, after the events and before the sleep.
#pragma once
// Xlib's event type, declared as Xlib does (see x_display.h).
typedef union _XEvent XEvent;

namespace platform {
class Form;
}  // namespace platform

namespace platform::x11 {

// Hands one event to the form whose window it concerns (nothing when none does).
void HandleWindowEvent(XEvent& event);
// Paints every window's waiting areas; true when something was painted.
bool PaintWaitingAreas();
// The main form, or null.
Form* MainWindowForm();
// Whether the main form's window went away from outside (the program that gave it destroyed
// it); the port then closes the form.
bool MainWindowGone();
// Whether the main window is on the screen and can be seen: not unmapped, not fully obscured.
// While it cannot, its form rests (no timers, no painting, no sound).
bool MainWindowViewable();
// One step of the cursor over the main window: hidden over a window of the program's own,
// left as it is over another program's.
void ShowMainCursor(bool show);

}  // namespace platform::x11
