// How much memory one picture's decoding may take now: the room this process has left (a
// 32-bit program has a few gigabytes of address space, a 64-bit one far more than the
// machine), what the system can still grant, and never more than half the machine's own
// memory, so a picture never pages the machine out. A progressive JPEG holds every
// coefficient of the whole photo while it is decoded (two bytes a sample: about 620 MB for a
// 108-megapixel photo with full colour resolution); it is decoded where it fits this room
// and refused, with the reason, where it does not.
#pragma once
#include <cstdint>

namespace platform {

// Bytes, answered by the backend (the system's figures; the headless backend's can be set).
uint64_t PictureMemoryRoom();

}  // namespace platform
