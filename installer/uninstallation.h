// The uninstallation: removes exactly what the installation put into the Windows folder
// and the registry, clears the user's choice of this screen saver, and never touches the
// user's data folder. What it could not remove is reported, not hidden.
#pragma once
#include <string>
#include <vector>

namespace installer {

struct UninstallReport {
  std::vector<std::u16string> notRemoved;    // files, folders or registry entries still there
  std::vector<std::u16string> atRestart;     // in use now; Windows removes them at its next start
  bool choiceCleared = false;                // the user's screen saver was this one and is cleared
};

// Removes the installed files that exist (a partial installation is fine), the data folder
// when nothing else is left in it, the product's registry entry and the screen saver
// choice when it names the removed program. The running program's own file, when it is one
// of them, is left to Windows' next start.
UninstallReport RunUninstallation(const std::u16string& windowsFolder);

}  // namespace installer
