// Working out the data folders from the program path and the documents folder.
#include "store/folders.h"

#include "platform/files.h"
#include "platform/paths.h"

namespace store {

std::u16string ExeFolderFromPath(const std::u16string& exePath) { return platform::FolderOfPath(exePath); }

std::u16string ComputeExeFolder() { return ExeFolderFromPath(platform::ExecutablePath()); }

std::u16string ComputeUserDataFolder() { return platform::DocumentsFolder() + u"\\ルルカ工房\\PomuRanScrData"; }

bool EnsureUserDataFolder(const std::u16string& userDataFolder) {
  return platform::DirectoryExists(userDataFolder) || platform::CreateDirectories(userDataFolder);
}

}  // namespace store
