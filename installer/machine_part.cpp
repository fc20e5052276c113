// The elevated copy's two tasks and how the user's process starts it.
#include "installer/machine_part.h"

#include "installer/installation.h"
#include "installer/uninstallation.h"
#include "platform/system/files.h"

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
  // Run as the kept copy, its own file and the data folder are left to Windows' next start.
  return static_cast<int>(ExitCodeOf(RemoveFromMachine(windowsFolder)));
}

platform::ElevatedRun RunMachinePart(const char16_t* machineSwitch) {
  return platform::RunElevated(platform::ExecutablePath(), machineSwitch);
}

}  // namespace installer
