// The installer's work that needs the administrator's rights (the Windows folder and the
// machine's registry) runs in a copy of the installer that the process the user started
// runs with those rights and a private switch, and waits for. The work on the signed-in
// user's own files and registry stays in the user's process, so that a standard user who
// gives an administrator's password still gets the template in their own documents folder
// and has their own choice of screen saver cleared, not the administrator's.
#pragma once
#include <string>

#include "platform/system/elevation.h"

namespace installer {

extern const char16_t kMachineInstallSwitch[];
extern const char16_t kMachineUninstallSwitch[];

// In the elevated copy: the machine's part of the installation (InstallForMachine) or of the
// uninstallation (RemoveFromMachine); the exit code hands the result back.
int RunMachineInstall();
int RunMachineUninstall();

// In the user's process: runs this program with the administrator's rights and the switch,
// and waits for it to end.
platform::ElevatedRun RunMachinePart(const char16_t* machineSwitch);

}  // namespace installer
