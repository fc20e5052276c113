// The memory room of a picture's decoding on a POSIX system (see memory_room_posix.h).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "platform/posix/memory_room_posix.h"

namespace platform::posix {

uint64_t SystemMemoryRoom() {
  uint64_t room = UINT64_MAX;
  const long pages = sysconf(_SC_PHYS_PAGES), pageBytes = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageBytes > 0) room = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageBytes) / 2;
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    room = std::min<uint64_t>(room, static_cast<uint64_t>(limit.rlim_cur) / 2);
  if (sizeof(void*) == 4) room = std::min<uint64_t>(room, 1ull << 30);
  return room;
}

}  // namespace platform::posix
