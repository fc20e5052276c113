// The memory room of a picture's decoding on a POSIX system (platform/system/memory_room.h):
// half the machine's physical memory, within half the process's address-space limit and,
// for a 32-bit build such as WebAssembly, within half its address space.
#pragma once
#include <cstdint>

namespace platform::posix {

uint64_t SystemMemoryRoom();

}  // namespace platform::posix
