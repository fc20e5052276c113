// Starting the settings program in place of the hack (see settings_entry.h).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/linux/settings_entry.h"
#include "platform/linux/xdg_paths.h"

namespace {

constexpr const char* kSettingsProgram = "pomuran-saver-settings";
constexpr const char* kInstalledFolder = "/usr/libexec/pomuran-saver/";

}  // namespace

// The copy beside this program is tried first, then the installed one; a candidate that is not
// executable is passed over.
int RunSettingsDialog(int, char** argv) {
  const std::string self = platform::xdg::ExecutableFile();
  // Adding 1 keeps the slash: "/opt/a/hack" gives "/opt/a/". Without a slash, npos + 1 wraps to 0
  // and the folder part is empty.
  const std::string beside = self.substr(0, self.rfind('/') + 1) + kSettingsProgram;
  const std::string installed = std::string(kInstalledFolder) + kSettingsProgram;
  for (const std::string& program : {beside, installed}) {
    if (access(program.c_str(), X_OK) != 0) continue;
    char* const args[] = {const_cast<char*>(program.c_str()), nullptr};
    // execv returns only when it fails, so the lines after it are the error path, and the second
    // candidate is then not tried.
    execv(program.c_str(), args);
    std::fprintf(stderr, "pomuran-saver: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    return 1;
  }
  (void)argv;
  std::fprintf(stderr,
               "pomuran-saver: this build has no settings dialog (%s); edit ~/.config/pomuran-saver/Settei.ini "
               "instead\n",
               kSettingsProgram);
  return 2;
}
