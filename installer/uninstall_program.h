// The installer started with "/uninstall" (the command the list of installed programs
// runs): no window of its own, only a question, the removal and a report.
#pragma once
#include <string>

namespace installer {

// The texts, given the user's data folder (empty when there is none) and, for the report,
// the lists of what is left.
std::u16string UninstallQuestion(const std::u16string& userDataFolder);

// Where the kept installer copies itself to do the uninstallation (empty without a temp folder).
std::u16string UninstallHelperPath();
// Whether a program file is such a copy: its file name is the helper's, letter case aside.
bool IsUninstallHelper(const std::u16string& programPath);

// The message when the user does not give the administrator's rights: nothing was removed.
extern const char16_t kUninstallRefusedMessage[];

// Asks for confirmation, has the machine's part done by an elevated copy of itself
// (machine_part.h), clears the user's own screen saver choice, and reports. Exit code 0 when
// everything is removed (or left to Windows' next start), 1 when the user said no or did not
// give the administrator's rights, 2 when something is left. Started as the installer's kept
// copy, it hands the work to a copy of itself in the temp folder (whose elevated copy can
// remove the kept copy once this process has ended) and returns 0 at once.
int RunUninstallProgram();

}  // namespace installer
