// The worker thread of the headless backend: a std::thread taking jobs from a queue. A test
// can hold it before each job (HeadlessConfig::workerJobStart).
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/headless/headless_config.h"
#include "platform/system/worker_thread.h"

namespace platform {
namespace {

class StdWorkerThread : public WorkerThread {
 public:
  StdWorkerThread() : thread_([this] { Work(); }) {}
  ~StdWorkerThread() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ending_ = true;
      jobs_.clear();
    }
    wake_.notify_one();
    thread_.join();
  }
  void Run(std::function<void()> job) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

 private:
  void Work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
        if (ending_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      if (headless::Config().workerJobStart) headless::Config().workerJobStart();
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool ending_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace

std::unique_ptr<WorkerThread> CreateWorkerThread() { return std::make_unique<StdWorkerThread>(); }

}  // namespace platform
