// What the installer copies where, in what order, and which outcome decides its message.
// Pure decisions over the platform file services, so they run the same on Windows and in
// the native tests (which point the special folders at temp folders).
#pragma once
#include <string>
#include <vector>

namespace installer {

// The folder of a program file: its directory part, ending in exactly one delimiter.
std::u16string SetupFolderOf(const std::u16string& programPath);
// The per-user data folder under a documents folder, without a trailing backslash.
// Empty when there is no documents folder: then there is no per-user folder either.
std::u16string UserDataFolderOf(const std::u16string& documentsFolder);

// One file copy of the installation.
struct CopyStep {
  std::u16string from;
  std::u16string to;
  bool keepExisting = false;  // true: an existing target is left alone and no copy is made
};

// The copies in the order they are made. The last one is the screen saver's program file,
// whose copy alone decides the outcome. `userDataFolder` empty leaves out the template.
std::vector<CopyStep> PlanCopies(const std::u16string& setupFolder, const std::u16string& windowsFolder,
                                 const std::u16string& userDataFolder);

enum class InstallOutcome { Installed, Failed };

// Creates the two target folders, makes every copy of PlanCopies in order and judges the
// copy of the program file. Nothing is copied when the system names no Windows folder.
InstallOutcome RunInstallation(const std::u16string& setupFolder, const std::u16string& userDataFolder);

}  // namespace installer
