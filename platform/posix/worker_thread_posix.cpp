// A worker thread on a POSIX system: a std::thread taking jobs from a queue (see
// worker_thread_posix.h).
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/posix/worker_thread_posix.h"

namespace platform::posix {
namespace {

// Runs jobs one at a time, in the order queued, on a thread it owns. Run appends under the mutex
// and wakes Work, which moves the front job out and runs it unlocked, so more can be queued
// meanwhile. Destruction drops the waiting jobs but lets a running one finish.
class StdWorkerThread : public WorkerThread {
 public:
  explicit StdWorkerThread(std::function<void()> beforeEachJob)
      : beforeEachJob_(std::move(beforeEachJob)), thread_([this] { Work(); }) {}
  ~StdWorkerThread() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ending_ = true;
      jobs_.clear();
    }
    wake_.notify_one();
    // Waits for the job at hand, so a job must not destroy this object: a thread cannot join
    // itself.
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
      // Called without the lock: a hook that blocks holds up its job, not Run.
      if (beforeEachJob_) beforeEachJob_();
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool ending_ = false;
  std::function<void()> beforeEachJob_;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace

std::unique_ptr<WorkerThread> CreateStdWorkerThread(std::function<void()> beforeEachJob) {
  return std::make_unique<StdWorkerThread>(std::move(beforeEachJob));
}

}  // namespace platform::posix
