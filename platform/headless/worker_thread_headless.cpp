// The worker thread of the headless backend: the POSIX one, which a test can hold before
// each job (HeadlessConfig::workerJobStart); and the pictures taken aside, none unless a
// test gives its own (HeadlessConfig::pictureAside).
#include "platform/headless/headless_config.h"
#include "platform/posix/worker_thread_posix.h"

namespace platform {

std::unique_ptr<WorkerThread> CreateWorkerThread() {
  return posix::CreateStdWorkerThread([] {
    if (headless::Config().workerJobStart) headless::Config().workerJobStart();
  });
}

std::unique_ptr<PictureAside> CreatePictureAside() {
  return headless::Config().pictureAside ? headless::Config().pictureAside() : nullptr;
}

}  // namespace platform
