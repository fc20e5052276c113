// One thread of the program's own for slow work that must not hold the user-interface
// thread (decoding a photo). A backend provides it: Win32 with its own thread calls (the
// MinGW compilers' win32 thread model has no std::thread), the headless backend with
// std::thread, the browser page, which has no threads, by running each job at once on the
// page's thread (its pictures that need the picture decoder module are decoded in a Web
// Worker instead: platform/pictures/picture_aside.h). Jobs run one after another; a job says it is done through state of its own
// (atomics), which the user-interface thread looks at.
#pragma once
#include <functional>
#include <memory>

namespace platform {

class WorkerThread {
 public:
  virtual ~WorkerThread() = default;  // waits for the job at hand to end; later ones are dropped
  // Runs `job` on the worker after the jobs before it.
  virtual void Run(std::function<void()> job) = 0;
};

std::unique_ptr<WorkerThread> CreateWorkerThread();

}  // namespace platform
