// The uninstallation's steps, over the platform's file, removal and registry services.
#include "installer/uninstallation.h"

#include "installer/installation.h"
#include "installer/registration.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/removal.h"

namespace installer {

UninstallReport RunUninstallation(const std::u16string& windowsFolder) {
  UninstallReport report;
  if (windowsFolder.empty()) {
    // Without a Windows folder nothing can be found; say so rather than report success.
    report.notRemoved.push_back(u"ぽむらんセーバー.scr");
    return report;
  }

  const std::u16string self = platform::ExecutablePath();
  const std::u16string kept = KeptInstallerPath(windowsFolder);
  bool folderAtRestart = false;
  for (const std::u16string& file : InstalledFiles(windowsFolder)) {
    if (!platform::FileExists(file)) continue;
    // The kept installer may still be ending after it handed the work to a copy of itself.
    const int wait = SamePath(file, kept) && !SamePath(file, self) ? 5000 : 0;
    if (platform::DeleteFileWhenFree(file, wait)) continue;
    // A running program cannot remove its own file; Windows does it at its next start.
    if (SamePath(file, self) && platform::RemoveAtRestart(file)) {
      report.atRestart.push_back(file);
      folderAtRestart = true;
    } else {
      report.notRemoved.push_back(file);
    }
  }

  const std::u16string dataFolder = WindowsDataFolder(windowsFolder);
  if (folderAtRestart) {
    if (platform::RemoveAtRestart(dataFolder)) report.atRestart.push_back(dataFolder);
  } else if (!platform::RemoveEmptyFolder(dataFolder)) {
    // It holds what could not be removed, or files that are not ours: both stay.
    report.notRemoved.push_back(dataFolder);
  }

  if (!UnregisterProduct()) report.notRemoved.push_back(std::u16string(u"HKEY_LOCAL_MACHINE\\") + kUninstallKey);

  std::u16string chosen;
  using platform::RegistryRoot;
  if (platform::ReadRegistryString(RegistryRoot::CurrentUser, kDesktopKey, kScreenSaverValue, chosen) &&
      NamesInstalledScreenSaver(chosen, windowsFolder)) {
    if (platform::DeleteRegistryValue(RegistryRoot::CurrentUser, kDesktopKey, kScreenSaverValue))
      report.choiceCleared = true;
    else
      report.notRemoved.push_back(std::u16string(u"HKEY_CURRENT_USER\\") + kDesktopKey + u" " + kScreenSaverValue);
  }
  return report;
}

}  // namespace installer
