// What the installer copies where, in what order, and which outcome decides its message.
// Pure decisions over the platform file services, so they run the same on Windows and in
// the native tests (which point the special folders at temp folders).
#pragma once
#include <cstdint>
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
  bool userFile = false;      // goes into the user's data folder (by the user's own process)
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

enum class InstallOutcome {
  Installed,      // the program file was copied
  Failed,         // its copy failed; what was copied before stays
  NothingCopied,  // the system named no Windows folder, or the machine's part never ran
  NotAsShipped,   // a file to install is not the one the installer was built with: nothing copied
};

// The largest file the installation reads (the program file is a few megabytes).
constexpr size_t kMaxInstalledFileBytes = 64u << 20;

// The part on the machine, run with the administrator's rights. It first reads every file
// it will install from the setup folder (platform::ReadFileInFolder: no link, nothing from
// outside the folder, nobody writing meanwhile) and checks each, the running installer
// included, against the digests built into it (payload_digests.h); a file that is there but
// refused or different installs nothing. Then it creates the data folder in the Windows
// folder, writes the bytes it checked in the order of PlanCopies (a data file that is missing
// is left out) and judges the program file's. After a successful copy it keeps the installer
// it checked in the data folder and registers the product with the list of installed
// programs; neither changes the outcome (the screen saver is installed and works without them).
InstallOutcome InstallForMachine(const std::u16string& setupFolder);
// The part on the signed-in user's own files, run in the process the user started: creates
// the per-user data folder and copies the template into it unless the user has one.
// Nothing when there is no per-user folder (`userDataFolder` empty).
void InstallForUser(const std::u16string& setupFolder, const std::u16string& userDataFolder);

// The outcome as the exit code of the elevated copy that runs the machine's part, and back;
// a code that is none of them (the copy crashed) reads as NothingCopied.
int ExitCodeOf(InstallOutcome outcome);
InstallOutcome InstallOutcomeOf(uint32_t exitCode);

}  // namespace installer
