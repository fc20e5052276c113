// The memory room of a picture's decoding on the headless backend: the one a test set, or
// the machine's (half its physical memory, within the process's address-space limit and,
// for a 32-bit build such as WebAssembly, within half its address space).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "platform/headless/headless_config.h"
#include "platform/system/memory_room.h"

namespace platform {

uint64_t PictureMemoryRoom() {
  if (headless::Config().memoryRoomBytes != 0) return headless::Config().memoryRoomBytes;
  uint64_t room = UINT64_MAX;
  const long pages = sysconf(_SC_PHYS_PAGES), pageBytes = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageBytes > 0) room = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageBytes) / 2;
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    room = std::min<uint64_t>(room, static_cast<uint64_t>(limit.rlim_cur) / 2);
  if (sizeof(void*) == 4) room = std::min<uint64_t>(room, 1ull << 30);
  return room;
}

}  // namespace platform
