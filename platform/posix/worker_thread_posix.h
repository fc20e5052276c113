// The worker thread of the backends on a POSIX system (platform/system/worker_thread.h): a
// std::thread taking jobs from a queue. The headless backend lets a test hold it before
// each job; the Linux desktop runs it as it is.
#pragma once
#include <functional>
#include <memory>

#include "platform/system/worker_thread.h"

namespace platform::posix {

// `beforeEachJob` (optional) runs on the worker before each job.
std::unique_ptr<WorkerThread> CreateStdWorkerThread(std::function<void()> beforeEachJob = {});

}  // namespace platform::posix
