// The installer started with "/uninstall" (the command the list of installed programs
// runs): no window of its own, only a question, the removal and a report.
#pragma once
#include <string>

namespace installer {

// The texts, given the user's data folder (empty when there is none) and, for the report,
// the lists of what is left.
std::u16string UninstallQuestion(const std::u16string& userDataFolder);

// Asks for confirmation, removes, and reports. Exit code 0 when everything is removed (or
// left to Windows' next start), 1 when the user said no, 2 when something is left.
int RunUninstallProgram();

}  // namespace installer
