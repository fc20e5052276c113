// Contract page of platform/backend.h, part 10 (optional): the Windows-style sound devices.
// The multimedia command-string interface (MCI) the music player talks to. Commands and
// answers are UTF-16, so a song's path is passed as the file system spells it, whatever the
// ANSI code page can spell. The Win32 backend calls mciSendStringW and mciExecute; the
// headless backend is a recording fake (platform/headless/mci_fake.h).
#pragma once
#include <string>

namespace platform {

// Sends one command with no callback window. With `answer`, the answer (at most
// `returnCapacity` - 1 characters) is stored there; without it no return buffer is
// passed. Answers the MCI error code: 0 on success.
int MciSendString(const std::u16string& command, std::u16string* answer, unsigned returnCapacity = 16);

// Sends one command and, when it fails, shows the system's MCI error message box. The
// system takes these commands in the ANSI code page only: they name no file, only the
// alias, in ASCII. True on success.
bool MciExecute(const std::u16string& command);

}  // namespace platform
