// The Linux program's settings dialog, pomuran-saver-settings (started by
// "pomuran-saver --settings" and the menu entry): the same settings dialog and picture list
// dialog as on Windows, on GTK. The X connection of the backend is opened too: the dialogs
// are laid out at its Xft.dpi, and the core measures their captions through the backend's
// text raster.
#include <cstdio>

#include "dialogs/settings_mode.h"
#include "platform/forms/application.h"
#include "platform/gtk/gtk_session.h"
#include "platform/linux/x_display.h"

int main() {
  if (!platform::gtk::StartGtk() || !platform::x11::OpenConnection()) {
    std::fprintf(stderr, "pomuran-saver: the settings dialog needs a display (is DISPLAY set?)\n");
    return 1;
  }
  platform::SetApplicationTitle(u"ぽむらんセーバー");
  const int exitCode = RunSettingsMode(false);
  platform::x11::CloseConnection();
  return exitCode;
}
