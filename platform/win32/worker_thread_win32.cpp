// The worker thread on Windows: a thread of the system's own taking jobs from a queue under
// a slim reader/writer lock, woken through a condition variable (both from Windows Vista
// on). Debian's MinGW compilers use the win32 thread model, whose C++ library has neither
// std::thread nor std::mutex.
#include <windows.h>

#include <deque>

#include "platform/pictures/picture_aside.h"
#include "platform/system/worker_thread.h"

namespace platform {
namespace {

class Win32WorkerThread : public WorkerThread {
 public:
  Win32WorkerThread() { thread_ = CreateThread(nullptr, 0, &Win32WorkerThread::Start, this, 0, nullptr); }
  ~Win32WorkerThread() override {
    AcquireSRWLockExclusive(&lock_);
    ending_ = true;
    jobs_.clear();
    ReleaseSRWLockExclusive(&lock_);
    WakeConditionVariable(&wake_);
    if (thread_) {
      WaitForSingleObject(thread_, INFINITE);
      CloseHandle(thread_);
    }
  }
  void Run(std::function<void()> job) override {
    if (!thread_) {
      job();  // no thread could be made: the work is done here, late but done
      return;
    }
    AcquireSRWLockExclusive(&lock_);
    jobs_.push_back(std::move(job));
    ReleaseSRWLockExclusive(&lock_);
    WakeConditionVariable(&wake_);
  }

 private:
  static DWORD WINAPI Start(void* self) {
    static_cast<Win32WorkerThread*>(self)->Work();
    return 0;
  }
  void Work() {
    for (;;) {
      AcquireSRWLockExclusive(&lock_);
      while (!ending_ && jobs_.empty()) SleepConditionVariableSRW(&wake_, &lock_, INFINITE, 0);
      if (ending_) {
        ReleaseSRWLockExclusive(&lock_);
        return;
      }
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      ReleaseSRWLockExclusive(&lock_);
      job();
    }
  }

  SRWLOCK lock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE wake_ = CONDITION_VARIABLE_INIT;
  std::deque<std::function<void()>> jobs_;
  bool ending_ = false;
  HANDLE thread_ = nullptr;
};

}  // namespace

std::unique_ptr<WorkerThread> CreateWorkerThread() { return std::make_unique<Win32WorkerThread>(); }

// The worker thread decodes every picture: none is taken aside (platform/pictures/picture_aside.h).
std::unique_ptr<PictureAside> CreatePictureAside() { return nullptr; }

}  // namespace platform
