// The uninstallation's steps, over the platform's file, removal and registry services.
#include "installer/uninstallation.h"

#include "installer/installation.h"
#include "installer/registration.h"
#include "platform/system/files.h"
#include "platform/system/registry.h"
#include "platform/system/removal.h"

namespace installer {
namespace {

using platform::RegistryRoot;

const std::u16string kRegistryItemPrefix = u"HKEY_LOCAL_MACHINE\\";

// The exit code's layout: two bits per item (bit 0 of a pair: not removed, bit 1: at the
// restart) below a tag no crash code (0xC0......) and no plain exit code (0, 1, 2) has.
constexpr uint32_t kTag = 0x5A000000;
constexpr uint32_t kTagMask = 0xFF000000;
constexpr size_t kMaxItems = 12;

}  // namespace

std::vector<std::u16string> MachineItems(const std::u16string& windowsFolder) {
  std::vector<std::u16string> items = InstalledFiles(windowsFolder);
  items.push_back(WindowsDataFolder(windowsFolder));
  items.push_back(kRegistryItemPrefix + kUninstallKey);
  return items;
}

std::vector<Removal> RemoveFromMachine(const std::u16string& windowsFolder) {
  std::vector<Removal> removals;
  const std::u16string self = platform::ExecutablePath();
  bool folderAtRestart = false;
  for (const std::u16string& file : InstalledFiles(windowsFolder)) {
    if (!platform::FileExists(file) || platform::DeleteFileWhenFree(file, 0)) {
      removals.push_back(Removal::Removed);
    } else if (SamePath(file, self) && platform::RemoveAtRestart(file)) {
      // A running program cannot remove its own file; Windows does it at its next start.
      removals.push_back(Removal::AtRestart);
      folderAtRestart = true;
    } else {
      removals.push_back(Removal::NotRemoved);
    }
  }

  const std::u16string dataFolder = WindowsDataFolder(windowsFolder);
  if (folderAtRestart)
    removals.push_back(platform::RemoveAtRestart(dataFolder) ? Removal::AtRestart : Removal::NotRemoved);
  else
    // A folder that holds what could not be removed, or files that are not ours, stays.
    removals.push_back(platform::RemoveEmptyFolder(dataFolder) ? Removal::Removed : Removal::NotRemoved);

  removals.push_back(UnregisterProduct() ? Removal::Removed : Removal::NotRemoved);
  return removals;
}

std::vector<Removal> StillOnMachine(const std::u16string& windowsFolder) {
  std::vector<Removal> removals;
  if (windowsFolder.empty()) return removals;
  for (const std::u16string& file : InstalledFiles(windowsFolder))
    removals.push_back(platform::FileExists(file) ? Removal::NotRemoved : Removal::Removed);
  removals.push_back(platform::DirectoryExists(WindowsDataFolder(windowsFolder)) ? Removal::NotRemoved
                                                                                  : Removal::Removed);
  removals.push_back(platform::RegistryKeyExists(RegistryRoot::LocalMachine, kUninstallKey) ? Removal::NotRemoved
                                                                                            : Removal::Removed);
  return removals;
}

uint32_t ExitCodeOf(const std::vector<Removal>& removals) {
  uint32_t code = kTag;
  for (size_t i = 0; i < removals.size() && i < kMaxItems; ++i)
    code |= static_cast<uint32_t>(removals[i]) << (2 * i);
  return code;
}

std::optional<std::vector<Removal>> RemovalsOf(uint32_t exitCode, size_t items) {
  if ((exitCode & kTagMask) != kTag || items > kMaxItems) return std::nullopt;
  std::vector<Removal> removals;
  for (size_t i = 0; i < items; ++i) {
    const uint32_t bits = (exitCode >> (2 * i)) & 3;
    if (bits == 3) return std::nullopt;
    removals.push_back(static_cast<Removal>(bits));
  }
  // Bits beyond the items mean the code is not what this program sends.
  if (items < kMaxItems && (exitCode & ~kTagMask) >> (2 * items) != 0) return std::nullopt;
  return removals;
}

UninstallReport ReportOf(const std::u16string& windowsFolder, const std::vector<Removal>& removals) {
  UninstallReport report;
  if (windowsFolder.empty()) {
    report.notRemoved.push_back(u"ぽむらんセーバー.scr");
    return report;
  }
  const std::vector<std::u16string> items = MachineItems(windowsFolder);
  for (size_t i = 0; i < items.size() && i < removals.size(); ++i) {
    if (removals[i] == Removal::NotRemoved) report.notRemoved.push_back(items[i]);
    if (removals[i] == Removal::AtRestart) report.atRestart.push_back(items[i]);
  }
  return report;
}

void ClearScreenSaverChoice(const std::u16string& windowsFolder, UninstallReport& report) {
  const std::u16string program = windowsFolder + u"\\ぽむらんセーバー.scr";
  if (windowsFolder.empty()) return;
  for (const std::u16string& left : report.notRemoved)
    if (SamePath(left, program)) return;  // still installed: the choice still works
  std::u16string chosen;
  if (!platform::ReadRegistryString(RegistryRoot::CurrentUser, kDesktopKey, kScreenSaverValue, chosen) ||
      !NamesInstalledScreenSaver(chosen, windowsFolder))
    return;
  if (platform::DeleteRegistryValue(RegistryRoot::CurrentUser, kDesktopKey, kScreenSaverValue))
    report.choiceCleared = true;
  else
    report.notRemoved.push_back(std::u16string(u"HKEY_CURRENT_USER\\") + kDesktopKey + u" " + kScreenSaverValue);
}

}  // namespace installer
