// What a POSIX backend's file services ask of their backend: the folders the program may
// read but not change, the disk space left for writes, and word of every change. The headless backend answers
// from its test configuration (a full disk, a read-only Windows folder); the browser's
// virtual file system has neither.
#pragma once
#include <cstdint>
#include <string>

namespace platform::posix {

// Whether nothing below `path` may be made, written, copied over, deleted or removed.
bool InReadOnlyFolder(const std::u16string& path);
// Bytes a write may still use: each byte written takes one (UINT64_MAX: unlimited).
uint64_t& FreeDiskBytes();
// Told after files changed (written, appended, copied, deleted), so a backend whose file
// system lives in memory can save it (the browser's IndexedDB folder).
void FilesChanged();
// Passes `changed` on, telling FilesChanged first when it is true.
inline bool Changed(bool changed) {
  if (changed) FilesChanged();
  return changed;
}

}  // namespace platform::posix
