// Pictures a backend decodes elsewhere than on the program's worker thread. The browser
// page's module has no threads (worker_thread.h runs its jobs on the page's thread), so the
// page decodes the files that need its picture decoder module (WebP, HEIC, AVIF: a phone's
// photo takes a second or more) in a Web Worker of the browser's that holds the decoder's
// own instance. The picture decode worker (picture_decode_worker.h) offers each request
// here first and decodes on its worker thread whatever is not taken. Every other backend
// takes nothing aside: its CreatePictureAside answers null.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/base/geometry.h"
#include "platform/pictures/bitmap.h"
#include "platform/pictures/picture_refusal.h"

namespace platform {

struct PictureAsideResult {
  std::shared_ptr<const Bitmap> picture;  // null when refused
  PictureRefusal why = PictureRefusal::kNone;
};

class PictureAside {
 public:
  // Ends the decoding elsewhere (the page's Web Worker is ended): a request still at work is
  // dropped and its finish never called.
  virtual ~PictureAside() = default;
  // Takes the decoding of the file at `path` aside when this backend decodes such a file
  // elsewhere, giving what LoadPictureFile gives for `layout` and `fit`: answers true, and
  // calls `finish` once with the result later, on the asking thread (from the backend's own
  // event handling, never from inside this call). False: the file is not taken, and the
  // caller decodes it itself. One request is at work at a time: a new one drops the one
  // before.
  virtual bool DecodePictureAside(const std::u16string& path, PixelLayout layout, Size fit,
                                  std::function<void(PictureAsideResult)> finish) = 0;
  // The request at hand is no longer wanted: its finish is never called.
  virtual void DropPictureAside() = 0;
};

// The backend's decoding aside, or null where it takes no picture aside.
std::unique_ptr<PictureAside> CreatePictureAside();

}  // namespace platform
