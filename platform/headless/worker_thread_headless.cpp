// The worker thread of the headless backend: the POSIX one, which a test can hold before
// each job (HeadlessConfig::workerJobStart).
#include "platform/headless/headless_config.h"
#include "platform/posix/worker_thread_posix.h"

namespace platform {

std::unique_ptr<WorkerThread> CreateWorkerThread() {
  return posix::CreateStdWorkerThread([] {
    if (headless::Config().workerJobStart) headless::Config().workerJobStart();
  });
}

}  // namespace platform
