// A build of the hack without the settings dialog (POMU_LINUX_SETTINGS off).
#include <cstdio>

#include "app/linux/settings_entry.h"

int RunSettingsDialog(int, char**) {
  std::fprintf(stderr,
               "pomuran-saver: this build has no settings dialog; edit ~/.config/pomuran-saver/Settei.ini instead\n");
  return 2;
}
