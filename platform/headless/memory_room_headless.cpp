// The memory room of a picture's decoding on the headless backend: the one a test set, or
// the machine's (platform/posix/memory_room_posix.h).
#include "platform/headless/headless_config.h"
#include "platform/posix/memory_room_posix.h"
#include "platform/system/memory_room.h"

namespace platform {

uint64_t PictureMemoryRoom() {
  if (headless::Config().memoryRoomBytes != 0) return headless::Config().memoryRoomBytes;
  return posix::SystemMemoryRoom();
}

}  // namespace platform
