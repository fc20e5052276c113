// The memory room of a picture's decoding on Windows: the process's free address space (a
// 32-bit program's is at most 2 or 4 GB, and a large block needs a free stretch of it, so
// only half of what is free counts), the commit the system can still grant, and half the
// machine's physical memory.
#include <windows.h>

#include <algorithm>

#include "platform/system/memory_room.h"

namespace platform {

uint64_t PictureMemoryRoom() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 256ull << 20;  // a modest room that every machine has
  return std::min({static_cast<uint64_t>(status.ullAvailVirtual) / 2, static_cast<uint64_t>(status.ullAvailPageFile),
                   static_cast<uint64_t>(status.ullTotalPhys) / 2});
}

}  // namespace platform
