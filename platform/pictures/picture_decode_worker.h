// Pictures decoded off the user-interface thread: a form asks for a file's picture and
// looks, on its own thread, for the finished result (a timer of its own, while one is being
// decoded). One request is worked on at a time and the newest wins: a new request cancels
// the one before, whose decoding stops at its next piece of the file and whose result is
// never handed out. Ending the worker cancels the request at hand and waits for it.
//
// A backend may decode a request elsewhere (picture_aside.h: the browser page, in a Web
// Worker); it is then handed out here exactly as one decoded on the worker thread.
//
// A worker made to wait decodes each request on the asking thread, at once: the simulator
// and the tests see the same results in the same order every run.
#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/pictures/bitmap.h"
#include "platform/base/geometry.h"
#include "platform/pictures/picture_refusal.h"

namespace platform {

class WorkerThread;
class PictureAside;

struct DecodedPicture {
  int request = 0;  // the number Request answered
  std::u16string path;
  std::shared_ptr<const Bitmap> picture;  // null when refused
  PictureRefusal why = PictureRefusal::kNone;
};

class PictureDecodeWorker {
 public:
  enum class Mode { kOwnThread, kWait };
  explicit PictureDecodeWorker(Mode mode);
  ~PictureDecodeWorker();
  PictureDecodeWorker(const PictureDecodeWorker&) = delete;
  PictureDecodeWorker& operator=(const PictureDecodeWorker&) = delete;

  // Starts decoding `path` for `fit` in `layout`; an earlier request still at work is
  // cancelled. Answers the request's number.
  int Request(const std::u16string& path, PixelLayout layout, Size fit);
  // Cancels the request at hand, if any.
  void Cancel();
  // The newest request's result once it is finished, handed out once.
  std::optional<DecodedPicture> TakeFinished();
  // A request is at work (or finished and not yet taken).
  bool Busy() const { return job_ != nullptr; }

 private:
  struct Job;
  const Mode mode_;
  std::unique_ptr<WorkerThread> thread_;  // made at the first request it decodes
  std::unique_ptr<PictureAside> aside_;   // asked for at the first request; null: none
  bool asideAsked_ = false;
  std::shared_ptr<Job> job_;
  int requests_ = 0;
};

}  // namespace platform
