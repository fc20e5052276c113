// What a backend built on the POSIX file code (files_posix.cpp) adds to the system's own
// checks. The headless backend pretends that folders are read-only and that the disk is
// nearly full, so tests can see those failures; a backend on a real system leaves both to
// the system (nothing read-only of its own, no limit).
#pragma once
#include <cstdint>
#include <string>

namespace platform::posix {

// True when nothing at or below `path` may be made, written, replaced or deleted.
bool PathIsReadOnly(const std::u16string& path);
// The bytes writes may still put on the disk; each write draws on it. UINT64_MAX is no
// limit and is never drawn on.
uint64_t& WritableDiskBytes();

}  // namespace platform::posix
