// The installer's entries in the registry: the product in the machine's list of installed
// programs (the standard Uninstall key), and the user's choice of screen saver, which the
// uninstallation clears when it names the screen saver it removes.
#pragma once
#include <string>

namespace installer {

// Below HKEY_LOCAL_MACHINE.
extern const char16_t kUninstallKey[];
// Below HKEY_CURRENT_USER, and the value that names the chosen screen saver's program.
extern const char16_t kDesktopKey[];
extern const char16_t kScreenSaverValue[];

// Writes the product's entry: name, icon, publisher, version, size of the installed files,
// the uninstall command (the installer's copy in the Windows folder's data folder with
// "/uninstall"). False when the registry refused a value.
bool RegisterProduct(const std::u16string& windowsFolder);
// Removes the product's entry; true when it is gone (also when there was none).
bool UnregisterProduct();

// True when a SCRNSAVE.EXE value names the screen saver installed in this Windows folder:
// the same path, letter case aside.
bool NamesInstalledScreenSaver(const std::u16string& value, const std::u16string& windowsFolder);

}  // namespace installer
