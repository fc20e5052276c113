// Removing what a program put in place: empty folders now, and files or folders that are
// in use (a running program's own file) when Windows next starts. The headless backend
// removes empty folders for real and records what is left for the restart.
#pragma once
#include <string>

namespace platform {

// Removes a folder that holds nothing. False when it still exists afterwards (it holds
// something, or the system refused); true also when it never existed.
bool RemoveEmptyFolder(const std::u16string& path);
// Deletes a file, trying again for up to `waitMilliseconds` while it is in use (a program
// that is just ending). True when the file is gone afterwards.
bool DeleteFileWhenFree(const std::u16string& path, int waitMilliseconds);
// Asks Windows to remove a file, or a folder that will then be empty, at its next start.
// False when the request could not be registered.
bool RemoveAtRestart(const std::u16string& path);

}  // namespace platform
