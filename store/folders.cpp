// The data folders are the desktop service's; creating the user's folder on first write.
#include "store/folders.h"

#include "platform/backend.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace store {

// Asks the desktop service for the program and user data folders and builds paths below the
// latter. An empty user data folder carries through as an empty file path and makes
// EnsureUserDataFolder fail.
std::u16string ExeFolderFromPath(const std::u16string& exePath) { return platform::FolderOfPath(exePath); }

std::u16string ComputeExeFolder() { return platform::DesktopServices().ProgramFolder(); }

std::u16string ComputeUserDataFolder() { return platform::DesktopServices().UserDataFolder(); }

std::u16string UserFilePath(const std::u16string& userDataFolder, std::u16string_view name) {
  return userDataFolder.empty() ? std::u16string() : platform::JoinPath(userDataFolder, name);
}

bool EnsureUserDataFolder(const std::u16string& userDataFolder) {
  if (userDataFolder.empty()) return false;
  // Creation is tried only when the folder is missing, so an existing one succeeds at once.
  return platform::DirectoryExists(userDataFolder) || platform::CreateDirectories(userDataFolder);
}

}  // namespace store
