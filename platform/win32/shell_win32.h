// The shell's "open" action: shows a document in its program or a web address in the
// browser, with no parameters, no working folder and the normal window state.
#pragma once
#include <string>

namespace platform {

// False when the shell reports failure.
bool ShellOpen(const std::u16string& target);

}  // namespace platform
