// GTK's start and the dialogs' loop (see gtk_session.h).
#include "platform/gtk/gtk_session.h"

#include <gtk/gtk.h>

#include <exception>

#include "platform/forms/message_box.h"
#include "platform/text/text.h"

namespace platform::gtk {
namespace {
bool g_started = false;
bool g_ending = false;
int g_exitCode = 0;
int g_loopDepth = 0;
}  // namespace

bool StartGtk() {
  if (g_started) return true;
  // Unlike gtk_init, this returns false instead of ending the program when no display opens; a
  // failed start is tried again on the next call.
  g_started = gtk_init_check(nullptr, nullptr);
  // The dialogs' windows show the icon the package installs (the balls).
  if (g_started) gtk_window_set_default_icon_name("pomuran-saver");
  return g_started;
}

bool GtkStarted() { return g_started; }

int RunGtkLoop() {
  g_ending = false;
  ++g_loopDepth;
  gtk_main();
  --g_loopDepth;
  return g_exitCode;
}

void QuitDialogLoop(int exitCode) {
  g_exitCode = exitCode;
  g_ending = true;
  // gtk_main_quit ends just the innermost gtk_main and needs one running, hence the two checks.
  if (g_loopDepth > 0 && gtk_main_level() > 0) gtk_main_quit();
}

bool DialogLoopEnding() { return g_ending; }

void FromGtk(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProcessHalt& halt) {
    // A halt is not shown as an error: its code is handed to RequestHalt and also becomes the
    // answer of RunGtkLoop.
    RequestHalt(halt.exitCode);
    QuitDialogLoop(halt.exitCode);
  } catch (const HandlerError& error) {
    ShowErrorBox(error.message());
  } catch (const std::exception& error) {
    ShowErrorBox(FromUtf8(error.what()));
  }
}

}  // namespace platform::gtk
