// The elevated copy's two tasks and how the user's process starts it.
#include "installer/machine_part.h"

#include "installer/installation.h"
#include "installer/uninstall_program.h"
#include "installer/uninstallation.h"
#include "platform/system/files.h"
#include "platform/system/removal.h"

namespace installer {

const char16_t kMachineInstallSwitch[] = u"/machine-install";
const char16_t kMachineUninstallSwitch[] = u"/machine-uninstall";

int RunMachineInstall() {
  // The files to copy lie beside this program, which is the one the user started.
  return ExitCodeOf(InstallForMachine(SetupFolderOf(platform::ExecutablePath())));
}

int RunMachineUninstall() {
  const std::u16string windowsFolder = platform::WindowsFolder();
  // No result to send: the user's process then reports what it finds still there.
  if (windowsFolder.empty()) return 1;
  const uint32_t code = ExitCodeOf(RemoveFromMachine(windowsFolder));
  // Run from the uninstall helper in the user's temp folder, it has that copy removed at
  // Windows' next start, which takes the administrator's rights.
  const std::u16string self = platform::ExecutablePath();
  if (IsUninstallHelper(self)) platform::RemoveAtRestart(self);
  return static_cast<int>(code);
}

platform::ElevatedRun RunMachinePart(const char16_t* machineSwitch) {
  return platform::RunElevated(platform::ExecutablePath(), machineSwitch);
}

}  // namespace installer
