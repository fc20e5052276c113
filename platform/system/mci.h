// Contract page of platform/backend.h, part 10 (optional): the Windows-style sound devices.
// The multimedia command-string interface (MCI) the music player talks to. Commands and
// answers are in the system ANSI code page. The Win32 backend calls mciSendStringA and
// mciExecute; the headless backend is a recording fake (platform/headless/mci_fake.h).
#pragma once
#include <string>

namespace platform {

// Sends one command with no callback window. With `ansiReturn`, the answer (at most
// `returnCapacity` - 1 characters) is stored there; without it no return buffer is
// passed. Answers the MCI error code: 0 on success.
int MciSendString(const std::string& ansiCommand, std::string* ansiReturn, unsigned returnCapacity = 16);

// Sends one command and, when it fails, shows the system's MCI error message box.
// True on success.
bool MciExecute(const std::string& ansiCommand);

}  // namespace platform
