// GTK for the dialogs: started once, on the program's display, and the loop the dialogs run
// in. Every callback from GTK goes through FromGtk, so no C++ exception crosses GTK's C code.
#pragma once
#include <gtk/gtk.h>

#include <functional>

namespace platform::gtk {

// Starts GTK the first time; false when there is no display to show dialogs on.
bool StartGtk();
bool GtkStarted();

// Runs GTK's loop until QuitDialogLoop; answers its exit code.
int RunGtkLoop();
void QuitDialogLoop(int exitCode);
// The loop was asked to end (the main dialog closed, or a halt): nested loops end too.
bool DialogLoopEnding();

// Runs a handler for GTK: an error is shown in the standard error box, and a halt ends the
// dialogs' loop with its code.
void FromGtk(const std::function<void()>& action);

// The dialog shown last and still on screen, which the common dialogs and message boxes
// stand over; null when none is.
GtkWindow* ActiveDialogWindow();

}  // namespace platform::gtk
