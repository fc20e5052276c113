// The memory room of a picture's decoding in the browser: the module's memory grows up to
// its maximum (2 GB), so the room is half of what it may still grow by.
#include <emscripten/heap.h>

#include "platform/system/memory_room.h"

namespace platform {

uint64_t PictureMemoryRoom() {
  const uint64_t most = emscripten_get_heap_max(), now = emscripten_get_heap_size();
  return most > now ? (most - now) / 2 : 0;
}

}  // namespace platform
