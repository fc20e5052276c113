// What a backend built on the POSIX file code (files_posix.cpp) adds to the system's own
// checks. A backend on a real system sets nothing: no folder is read-only of its own and the
// disk has no limit but the system's. The headless backend pretends that folders are
// read-only and that the disk is nearly full, so tests can see those failures.
#pragma once
#include <cstdint>
#include <string>

namespace platform::posix {

struct FileLimits {
  // True when nothing at or below the path may be made, written, replaced or deleted; null:
  // the system alone decides.
  bool (*pathIsReadOnly)(const std::u16string& path) = nullptr;
  // The bytes writes may still put on the disk, drawn on by each write; null: no limit.
  uint64_t* writableDiskBytes = nullptr;
};
FileLimits& Limits();

// The checks the file code makes, over Limits().
bool PathIsReadOnly(const std::u16string& path);
// The bytes writes may still put on the disk; UINT64_MAX is no limit and is never drawn on.
uint64_t& WritableDiskBytes();

}  // namespace platform::posix
