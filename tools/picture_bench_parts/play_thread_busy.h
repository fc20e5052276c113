// How long the play's thread is busy because of a background picture, with the decoding on
// the worker as the screen does it: asking for the picture, each look for the finished one
// (every millisecond here, every 15 on the screen), and the first paint of the whole screen
// from the new picture (stretched, as the screen draws it). The longest of these is the
// figure; the target is 20 ms. Beside it, the decoding itself, which before ran on the play's
// thread.
#pragma once
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/pictures/bitmap.h"
#include "platform/pictures/picture_decode_worker.h"
#include "platform/text/text.h"

namespace bench {

struct PlayThreadBusy {
  bool shown = false;
  double requestMs = 0, longestLookMs = 0, firstPaintMs = 0, decodeMs = 0;
  double Longest() const { return std::max({requestMs, longestLookMs, firstPaintMs}); }
};

inline double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline PlayThreadBusy MeasurePlayThreadBusy(const std::string& path, platform::Size screen) {
  PlayThreadBusy busy;
  platform::PictureDecodeWorker worker(platform::PictureDecodeWorker::Mode::kOwnThread);
  const auto asked = std::chrono::steady_clock::now();
  auto start = asked;
  worker.Request(platform::FromUtf8(path), platform::PixelLayout::kThreeBytes, screen);
  busy.requestMs = MillisecondsSince(start);
  std::optional<platform::DecodedPicture> decoded;
  while (!decoded) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    start = std::chrono::steady_clock::now();
    decoded = worker.TakeFinished();
    busy.longestLookMs = std::max(busy.longestLookMs, MillisecondsSince(start));
  }
  busy.decodeMs = MillisecondsSince(asked);
  if (!decoded->picture) return busy;
  busy.shown = true;
  // The screen's buffer is there already when a picture arrives: made and touched first.
  platform::Bitmap frame(screen.width, screen.height, platform::clBlack);
  const platform::PixelView view{frame.data(), screen.width, screen.height, screen.width, 0, 0};
  const platform::Rect all{0, 0, screen.width, screen.height};
  start = std::chrono::steady_clock::now();
  platform::DrawStretched(view, *decoded->picture, all, all);
  busy.firstPaintMs = MillisecondsSince(start);
  return busy;
}

}  // namespace bench
