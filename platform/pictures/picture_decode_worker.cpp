// The picture decode worker: each request is a job shared by the asking thread and the
// worker; the worker fills in the result and then sets `done`, which the asking thread reads
// before it touches the result. A request the backend takes aside (picture_aside.h) is
// finished on the asking thread itself.
#include "platform/pictures/picture_decode_worker.h"

#include <utility>

#include "platform/pictures/picture.h"
#include "platform/pictures/picture_aside.h"
#include "platform/system/worker_thread.h"

namespace platform {

struct PictureDecodeWorker::Job {
  int request;
  std::u16string path;
  PixelLayout layout;
  Size fit;
  bool aside = false;  // decoded by the backend's PictureAside
  std::atomic<bool> cancelled{false}, done{false};
  std::shared_ptr<const Bitmap> picture;
  PictureRefusal why = PictureRefusal::kNone;

  void Decode() {
    if (!cancelled.load()) {
      auto decoded = std::make_shared<Bitmap>();
      if (LoadPictureFile(path, *decoded, layout, fit, &why, &cancelled)) picture = std::move(decoded);
    }
    done.store(true, std::memory_order_release);
  }
};

PictureDecodeWorker::PictureDecodeWorker(Mode mode) : mode_(mode) {}

PictureDecodeWorker::~PictureDecodeWorker() {
  Cancel();
  aside_.reset();   // ends the decoding aside
  thread_.reset();  // waits for the cancelled job to stop
}

int PictureDecodeWorker::Request(const std::u16string& path, PixelLayout layout, Size fit) {
  Cancel();
  job_ = std::make_shared<Job>();
  job_->request = ++requests_;
  job_->path = path;
  job_->layout = layout;
  job_->fit = fit;
  if (mode_ == Mode::kWait) {
    job_->Decode();
    return job_->request;
  }
  std::shared_ptr<Job> job = job_;
  if (!asideAsked_) {
    aside_ = CreatePictureAside();
    asideAsked_ = true;
  }
  if (aside_) {
    job->aside = aside_->DecodePictureAside(path, layout, fit, [job](PictureAsideResult result) {
      job->picture = std::move(result.picture);
      job->why = result.why;
      job->done.store(true, std::memory_order_release);
    });
    if (job->aside) return job->request;
  }
  if (!thread_) thread_ = CreateWorkerThread();
  thread_->Run([job] {
    try {
      job->Decode();
    } catch (...) {
      // Decoders catch their own failures; anything else still must not end the program
      // from a thread of its own.
      job->picture = nullptr;
      job->why = PictureRefusal::kTooLarge;
      job->done.store(true, std::memory_order_release);
    }
  });
  return job_->request;
}

void PictureDecodeWorker::Cancel() {
  if (!job_) return;
  job_->cancelled.store(true);
  if (job_->aside && !job_->done.load(std::memory_order_acquire)) aside_->DropPictureAside();
  job_.reset();
}

std::optional<DecodedPicture> PictureDecodeWorker::TakeFinished() {
  if (!job_ || !job_->done.load(std::memory_order_acquire)) return std::nullopt;
  DecodedPicture result{job_->request, job_->path, std::move(job_->picture), job_->why};
  job_.reset();
  return result;
}

}  // namespace platform
