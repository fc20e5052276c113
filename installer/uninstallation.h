// The uninstallation: removes exactly what the installation put into the Windows folder
// and the registry, clears the user's choice of this screen saver, and never touches the
// user's data folder. What it could not remove is reported, not hidden. The removal from
// the machine runs with the administrator's rights in a copy of the installer and hands its
// result back as that copy's exit code; the user's own choice is cleared by the user's
// process, so it is the signed-in user's, not the administrator's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace installer {

struct UninstallReport {
  std::vector<std::u16string> notRemoved;    // files, folders or registry entries still there
  std::vector<std::u16string> atRestart;     // in use now; Windows removes them at its next start
  bool choiceCleared = false;                // the user's screen saver was this one and is cleared
};

// What became of one thing the installation put on the machine.
enum class Removal : uint8_t { Removed = 0, NotRemoved = 1, AtRestart = 2 };

// The things on the machine, by the names a report shows them with, in the order they are
// removed: the installed files (InstalledFiles), the data folder, the product's registry entry.
std::vector<std::u16string> MachineItems(const std::u16string& windowsFolder);

// Removes the installed files that exist (a partial installation is fine), the data folder
// when nothing else is left in it, and the product's registry entry. The running program's
// own file, when it is one of them, is left to Windows' next start. One Removal per item of
// MachineItems.
std::vector<Removal> RemoveFromMachine(const std::u16string& windowsFolder);
// Each item of MachineItems that is still there, as the user's process sees it: what it
// reports when the removal never ran or sent back no result.
std::vector<Removal> StillOnMachine(const std::u16string& windowsFolder);

// The removals as the exit code of the elevated copy, and back. A code that carries no
// result (a crash, a plain exit code) gives nothing.
uint32_t ExitCodeOf(const std::vector<Removal>& removals);
std::optional<std::vector<Removal>> RemovalsOf(uint32_t exitCode, size_t items);

// The report of the machine's part. Without a Windows folder nothing could be found: the
// report says so rather than report success.
UninstallReport ReportOf(const std::u16string& windowsFolder, const std::vector<Removal>& removals);
// Clears the signed-in user's choice of screen saver when it names the program just removed
// (the program file is gone, or goes at the restart); notes the result in the report.
void ClearScreenSaverChoice(const std::u16string& windowsFolder, UninstallReport& report);

}  // namespace installer
