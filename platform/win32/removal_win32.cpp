// Removal on Win32: RemoveDirectory for an empty folder, and MoveFileEx with a delay until
// the next start for what is still in use (it needs the administrator's rights that the
// installer's elevated copy runs with).
#include <windows.h>

#include "platform/system/removal.h"
#include "platform/win32/win32_helpers.h"

namespace platform {

bool RemoveEmptyFolder(const std::u16string& path) {
  if (RemoveDirectoryW(Wide(path))) return true;
  return GetFileAttributesW(Wide(path)) == INVALID_FILE_ATTRIBUTES;
}

bool DeleteFileWhenFree(const std::u16string& path, int waitMilliseconds) {
  for (int waited = 0;; waited += 100) {
    if (DeleteFileW(Wide(path)) || GetFileAttributesW(Wide(path)) == INVALID_FILE_ATTRIBUTES) return true;
    if (waited >= waitMilliseconds) return false;
    Sleep(100);
  }
}

bool RemoveAtRestart(const std::u16string& path) {
  return MoveFileExW(Wide(path), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

}  // namespace platform
