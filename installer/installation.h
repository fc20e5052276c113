// What the installer copies where, in what order, and which outcome decides its message.
// Pure decisions over the platform file services, so they run the same on Windows and in
// the native tests (which point the special folders at temp folders).
#pragma once
#include <string>
#include <vector>

namespace installer {

// The folder of a program file: its directory part, ending in exactly one backslash.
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

// Whether two paths name the same file the way Windows compares them: letter case of
// A to Z aside, and either slash as the delimiter.
bool SamePath(const std::u16string& a, const std::u16string& b);

// The data folder the installation makes in the Windows folder.
std::u16string WindowsDataFolder(const std::u16string& windowsFolder);
// Where the installation keeps a copy of the installer, for the uninstall command.
std::u16string KeptInstallerPath(const std::u16string& windowsFolder);
// Every file the installation puts into the Windows folder (the copies of PlanCopies that go
// there, and the kept installer), in the order an uninstallation removes them.
std::vector<std::u16string> InstalledFiles(const std::u16string& windowsFolder);

enum class InstallOutcome { Installed, Failed };

// Creates the two target folders, makes every copy of PlanCopies in order and judges the
// copy of the program file. Nothing is copied when the system names no Windows folder.
// After a successful copy the running installer keeps a copy of itself in the data folder
// and registers the product with the list of installed programs; neither changes the
// outcome (the screen saver is installed and works without them).
InstallOutcome RunInstallation(const std::u16string& setupFolder, const std::u16string& userDataFolder);

}  // namespace installer
