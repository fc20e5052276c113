// The page's pictures decoded aside (platform/pictures/picture_aside.h): a file that needs
// the picture decoder (WebP, HEIC, AVIF) is decoded in a Web Worker that holds the decoder's
// own instance (web/site/picture_worker.js, made by site.js: pomuranPictureAside), so the
// second a phone's photo takes never holds the page's thread, which runs the play. The
// file's bytes are posted to it; its answer comes back as a task of the page's, which gives
// the pixels to this module, and the request is finished there. Where the worker cannot
// be made or its decoder fetched, the page loads the decoder on its own thread and hands
// the request back: it is then decoded here, at once, as every picture was before.
// JPEG, PNG and BMP are not taken: their decoders are in this module.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "platform/pictures/picture.h"
#include "platform/pictures/picture_aside.h"
#include "platform/pictures/picture_library_need.h"
#include "platform/system/files.h"

namespace platform {
namespace {

// Posts the file's bytes (copied) to the worker of `owner` as request `ticket`; its answer
// comes to pomuran_picture_aside_arrived. Answers 0 where the page has no such worker.
EM_JS(int, pomu_picture_aside_post, (int owner, int ticket, const char* bytes, int length, int kind, int fitWidth,
                                     int fitHeight, int threeBytes), {
  const aside = globalThis.pomuranPictureAside;
  if (!aside) return 0;
  const file = HEAPU8.slice(bytes, bytes + length);
  aside.decode(owner, { ticket, file, kind, fitWidth, fitHeight, threeBytes }, (answer) => {
    const pixels = answer.pixels ? new Uint8Array(answer.pixels) : null;
    const into = _pomuran_picture_aside_arrived(ticket, answer.refusal, answer.width || 0, answer.height || 0,
                                                pixels ? pixels.length : 0);
    if (!into) return;
    HEAPU8.set(pixels, into);
    _pomuran_picture_aside_filled(ticket);
  });
  return 1;
});

// Request `ticket` is no longer wanted: its answer is dropped when it comes.
EM_JS(void, pomu_picture_aside_drop, (int owner, int ticket), {
  if (globalThis.pomuranPictureAside) globalThis.pomuranPictureAside.drop(owner, ticket);
});

// The worker of `owner` is ended.
EM_JS(void, pomu_picture_aside_end, (int owner), {
  if (globalThis.pomuranPictureAside) globalThis.pomuranPictureAside.end(owner);
});

// The answer that hands a request back, to be decoded on the page's thread.
constexpr int kHandedBack = -1;

// The decoder module's number of each kind (app/web/pictures_main.cpp), -1 for none.
int DecoderKind(WholeFileKind kind) {
  switch (kind) {
    case WholeFileKind::kWebp:
      return 0;
    case WholeFileKind::kHeif:
      return 1;
    case WholeFileKind::kAvif:
      return 2;
    case WholeFileKind::kNone:
      break;
  }
  return -1;
}

// The largest file posted: as LoadPictureFile reads of these kinds (a larger one is refused
// there, at once).
constexpr size_t kMaxPostedFileBytes = 256u << 20;

class WebPictureAside;
// The requests at work, by ticket.
std::map<int, WebPictureAside*>& AtWork() {
  static std::map<int, WebPictureAside*> requests;
  return requests;
}
int g_owners = 0, g_tickets = 0;

class WebPictureAside : public PictureAside {
 public:
  WebPictureAside() : owner_(++g_owners) {}
  ~WebPictureAside() override {
    DropPictureAside();
    pomu_picture_aside_end(owner_);
  }

  bool DecodePictureAside(const std::u16string& path, PixelLayout layout, Size fit,
                          std::function<void(PictureAsideResult)> finish) override {
    DropPictureAside();
    // The kind is told by the first bytes (those of its "RIFF" or "ftyp" header).
    std::string head(64, '\0');
    {
      FileReader file(path);
      if (!file.IsOpen() || file.Size() > kMaxPostedFileBytes) return false;
      head.resize(static_cast<size_t>(std::min<uint64_t>(file.Size(), head.size())));
      if (!file.ReadAt(0, head.data(), head.size())) return false;
    }
    if (PictureLibraryNeedOf(head) != PictureLibraryNeed::kDecoder) return false;
    const int kind = DecoderKind(WholeFileKindOf(head));
    std::string bytes;
    if (kind < 0 || !ReadFileBytes(path, bytes, kMaxPostedFileBytes) || bytes.empty()) return false;
    const int ticket = ++g_tickets;
    if (!pomu_picture_aside_post(owner_, ticket, bytes.data(), static_cast<int>(bytes.size()), kind, fit.width,
                                 fit.height, layout == PixelLayout::kThreeBytes ? 1 : 0))
      return false;
    ticket_ = ticket;
    path_ = path;
    layout_ = layout;
    fit_ = fit;
    finish_ = std::move(finish);
    AtWork()[ticket] = this;
    return true;
  }

  void DropPictureAside() override {
    if (!ticket_) return;
    pomu_picture_aside_drop(owner_, ticket_);
    AtWork().erase(ticket_);
    ticket_ = 0;
    finish_ = nullptr;
    arriving_ = Bitmap();
  }

  // The worker's answer: a refusal, a request handed back, or a picture of this size whose
  // `length` bytes of pixels the page copies to where this answers (null: nothing to copy).
  uint8_t* Arrived(int refusal, int width, int height, size_t length) {
    if (refusal == kHandedBack) {
      PictureAsideResult result;
      auto decoded = std::make_shared<Bitmap>();
      if (LoadPictureFile(path_, *decoded, layout_, fit_, &result.why)) result.picture = std::move(decoded);
      Finish(std::move(result));
      return nullptr;
    }
    if (refusal != 0) {
      Finish({nullptr, refusal > 0 && refusal <= static_cast<int>(PictureRefusal::kCannotOpen)
                           ? static_cast<PictureRefusal>(refusal)
                           : PictureRefusal::kDamaged});
      return nullptr;
    }
    const size_t pixelBytes = layout_ == PixelLayout::kThreeBytes ? 3 : 4;
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        length != static_cast<size_t>(width) * static_cast<size_t>(height) * pixelBytes) {
      Finish({nullptr, PictureRefusal::kDamaged});
      return nullptr;
    }
    try {
      arriving_ = Bitmap(width, height, UninitializedPixels{}, layout_);
    } catch (const std::bad_alloc&) {
      Finish({nullptr, PictureRefusal::kTooLarge});
      return nullptr;
    }
    return layout_ == PixelLayout::kThreeBytes ? arriving_.ThreeByteRow(0) : reinterpret_cast<uint8_t*>(arriving_.data());
  }

  // The pixels are in.
  void Filled() { Finish({std::make_shared<const Bitmap>(std::move(arriving_)), PictureRefusal::kNone}); }

 private:
  void Finish(PictureAsideResult result) {
    auto finish = std::move(finish_);
    AtWork().erase(ticket_);
    ticket_ = 0;
    arriving_ = Bitmap();
    if (finish) finish(std::move(result));
  }

  const int owner_;
  int ticket_ = 0;  // the request at work, 0 when none
  std::u16string path_;
  PixelLayout layout_ = PixelLayout::kFourBytes;
  Size fit_;
  std::function<void(PictureAsideResult)> finish_;
  Bitmap arriving_;  // the picture whose pixels the page copies in
};

WebPictureAside* AtWork(int ticket) {
  const auto found = AtWork().find(ticket);
  return found == AtWork().end() ? nullptr : found->second;
}

}  // namespace

std::unique_ptr<PictureAside> CreatePictureAside() { return std::make_unique<WebPictureAside>(); }

}  // namespace platform

extern "C" {

// The page's worker answered request `ticket` (see WebPictureAside::Arrived); a request no
// longer at work is dropped (null).
EMSCRIPTEN_KEEPALIVE uint8_t* pomuran_picture_aside_arrived(int ticket, int refusal, int width, int height,
                                                            int length) {
  platform::WebPictureAside* request = platform::AtWork(ticket);
  return request && length >= 0 ? request->Arrived(refusal, width, height, static_cast<size_t>(length)) : nullptr;
}

// The pixels of request `ticket` are copied in.
EMSCRIPTEN_KEEPALIVE void pomuran_picture_aside_filled(int ticket) {
  if (platform::WebPictureAside* request = platform::AtWork(ticket)) request->Filled();
}

}  // extern "C"
