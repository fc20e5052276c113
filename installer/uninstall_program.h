// The installer started with "/uninstall" (the command the list of installed programs
// runs): no window of its own, only a question, the removal and a report.
#pragma once
#include <string>

namespace installer {

// The texts, given the user's data folder (empty when there is none) and, for the report,
// the lists of what is left.
std::u16string UninstallQuestion(const std::u16string& userDataFolder);

// The message when the user does not give the administrator's rights: nothing was removed.
extern const char16_t kUninstallRefusedMessage[];

// Asks for confirmation, has the machine's part done by an elevated copy of itself
// (machine_part.h), clears the user's own screen saver choice, and reports. Exit code 0 when
// everything is removed (or left to Windows' next start), 1 when the user said no or did not
// give the administrator's rights, 2 when something is left. The elevated copy is this
// program's own file: the kept copy in the Windows folder when the list of installed
// programs runs the command, never a copy in a folder the user can change.
int RunUninstallProgram();

}  // namespace installer
