// Work off the user-interface thread on the Linux desktop (platform/system/worker_thread.h,
// memory_room.h, platform/pictures/picture_aside.h): the POSIX worker thread, which decodes
// every picture (none is taken aside), and the system's memory room for a picture.
#include "platform/pictures/picture_aside.h"
#include "platform/posix/memory_room_posix.h"
#include "platform/posix/worker_thread_posix.h"
#include "platform/system/memory_room.h"

namespace platform {

std::unique_ptr<WorkerThread> CreateWorkerThread() { return posix::CreateStdWorkerThread(); }

std::unique_ptr<PictureAside> CreatePictureAside() { return nullptr; }

uint64_t PictureMemoryRoom() { return posix::SystemMemoryRoom(); }

}  // namespace platform
