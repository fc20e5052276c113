// The page's "worker": the page's module is built without threads (threads in WebAssembly
// need a shared memory, which a browser grants only to a cross-origin isolated site), so each
// job runs at once on the page's thread. Its caller finds it done at its next look, exactly
// as after a real worker's job.
#include "platform/system/worker_thread.h"

namespace platform {
namespace {

class InlineWorkerThread : public WorkerThread {
 public:
  void Run(std::function<void()> job) override { job(); }
};

}  // namespace

std::unique_ptr<WorkerThread> CreateWorkerThread() { return std::make_unique<InlineWorkerThread>(); }

}  // namespace platform
