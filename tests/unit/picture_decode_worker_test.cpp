// The picture decode worker: the newest request wins and a cancelled one is never handed
// out; a waiting worker has its result at once; a refusal comes with its reason; what the
// backend takes aside is handed out as a decoded one, and nothing else.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/system/files.h"
#include "platform/headless/headless_config.h"
#include "platform/headless/headless_display.h"
#include "platform/pictures/picture_decode_worker.h"
#include "platform/text/text.h"
#include "hostile_picture_files.h"
#include "jpeg_test_files.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_aside.h"

namespace {

using platform::PictureDecodeWorker;

class PictureDecodeWorkerTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::headless::ResetConfig();
    char pattern[] = "/tmp/pomuran-worker-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    ASSERT_TRUE(platform::headless::SaveFrameBmp(platform::Bitmap(4, 2, platform::clRed), root_ + "/red.bmp"));
    ASSERT_TRUE(platform::headless::SaveFrameBmp(platform::Bitmap(6, 3, platform::clLime), root_ + "/green.bmp"));
    ASSERT_TRUE(platform::WriteFileBytes(Path("text.bmp"), "not a picture"));
  }
  void TearDown() override {
    platform::headless::ResetConfig();
    std::system(("rm -rf '" + root_ + "'").c_str());
  }
  std::u16string Path(const char* name) const { return platform::FromUtf8(root_ + "/" + name); }

  // Looks until the worker has finished (in real time, at most ten seconds).
  static std::optional<platform::DecodedPicture> Finished(PictureDecodeWorker& worker) {
    for (int i = 0; i < 10000; ++i) {
      if (auto done = worker.TakeFinished()) return done;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
  }

  std::string root_;
};

TEST_F(PictureDecodeWorkerTest, TheNewestRequestWinsAndACancelledOneIsNeverHandedOut) {
  std::atomic<bool> open{false};
  platform::headless::Config().workerJobStart = [&open] {
    while (!open.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  PictureDecodeWorker worker(PictureDecodeWorker::Mode::kOwnThread);
  worker.Request(Path("red.bmp"), platform::PixelLayout::kFourBytes, {});
  const int second = worker.Request(Path("green.bmp"), platform::PixelLayout::kThreeBytes, {});
  EXPECT_TRUE(worker.Busy());
  EXPECT_FALSE(worker.TakeFinished());
  open = true;
  const auto done = Finished(worker);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->request, second);
  ASSERT_NE(done->picture, nullptr);
  EXPECT_EQ(done->picture->width(), 6);
  EXPECT_EQ(done->picture->layout(), platform::PixelLayout::kThreeBytes);
  EXPECT_FALSE(worker.Busy());
  EXPECT_FALSE(worker.TakeFinished());  // handed out once

  worker.Request(Path("red.bmp"), platform::PixelLayout::kFourBytes, {});
  worker.Cancel();
  EXPECT_FALSE(worker.Busy());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(worker.TakeFinished());
}

TEST_F(PictureDecodeWorkerTest, AWaitingWorkerHasItsResultAtOnceWithTheReasonOfARefusal) {
  PictureDecodeWorker worker(PictureDecodeWorker::Mode::kWait);
  worker.Request(Path("red.bmp"), platform::PixelLayout::kFourBytes, {});
  auto done = worker.TakeFinished();
  ASSERT_TRUE(done);
  ASSERT_NE(done->picture, nullptr);
  EXPECT_EQ(done->picture->At(0, 0), platform::clRed);
  worker.Request(Path("text.bmp"), platform::PixelLayout::kFourBytes, {});
  done = worker.TakeFinished();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->picture, nullptr);
  EXPECT_EQ(done->why, platform::PictureRefusal::kUnknownKind);  // known by its content, not its name
}

// A backend's decoding aside, as the browser page's Web Worker: it takes the files named
// green, keeps each finish for the test to call, and counts what it is told.
struct AsideLog {
  int taken = 0, drops = 0;
  bool ended = false;
  std::function<void(platform::PictureAsideResult)> finish;
};
class FakeAside : public platform::PictureAside {
 public:
  explicit FakeAside(std::shared_ptr<AsideLog> log) : log_(std::move(log)) {}
  ~FakeAside() override { log_->ended = true; }
  bool DecodePictureAside(const std::u16string& path, platform::PixelLayout, platform::Size,
                          std::function<void(platform::PictureAsideResult)> finish) override {
    if (path.find(u"green") == std::u16string::npos) return false;
    ++log_->taken;
    log_->finish = std::move(finish);
    return true;
  }
  void DropPictureAside() override { ++log_->drops; }

 private:
  std::shared_ptr<AsideLog> log_;
};

TEST_F(PictureDecodeWorkerTest, WhatTheBackendTakesAsideIsHandedOutOnceFinishedAndADroppedOneNever) {
  auto log = std::make_shared<AsideLog>();
  platform::headless::Config().pictureAside = [log] { return std::make_unique<FakeAside>(log); };
  {
    PictureDecodeWorker worker(PictureDecodeWorker::Mode::kOwnThread);
    worker.Request(Path("green.bmp"), platform::PixelLayout::kThreeBytes, {});
    EXPECT_EQ(log->taken, 1);
    EXPECT_FALSE(worker.TakeFinished());
    const auto superseded = log->finish;
    const int second = worker.Request(Path("green.bmp"), platform::PixelLayout::kThreeBytes, {});
    EXPECT_EQ(log->drops, 1);
    // A finish that comes all the same for the dropped request is not handed out.
    superseded({std::make_shared<platform::Bitmap>(1, 1, platform::clRed), platform::PictureRefusal::kNone});
    EXPECT_FALSE(worker.TakeFinished());
    log->finish({std::make_shared<platform::Bitmap>(2, 2, platform::clBlue), platform::PictureRefusal::kNone});
    auto done = worker.TakeFinished();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->request, second);
    ASSERT_NE(done->picture, nullptr);
    EXPECT_EQ(done->picture->At(0, 0), platform::clBlue);

    // A refusal aside comes with its reason; a file not taken is decoded on the worker thread.
    worker.Request(Path("green.bmp"), platform::PixelLayout::kThreeBytes, {});
    log->finish({nullptr, platform::PictureRefusal::kDamaged});
    done = worker.TakeFinished();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->picture, nullptr);
    EXPECT_EQ(done->why, platform::PictureRefusal::kDamaged);
    worker.Request(Path("red.bmp"), platform::PixelLayout::kFourBytes, {});
    done = Finished(worker);
    ASSERT_TRUE(done);
    ASSERT_NE(done->picture, nullptr);
    EXPECT_EQ(done->picture->At(0, 0), platform::clRed);
    EXPECT_EQ(log->taken, 3);

    // A waiting worker (the simulator's) decodes everything itself.
    PictureDecodeWorker waiting(PictureDecodeWorker::Mode::kWait);
    waiting.Request(Path("green.bmp"), platform::PixelLayout::kFourBytes, {});
    done = waiting.TakeFinished();
    ASSERT_TRUE(done);
    ASSERT_NE(done->picture, nullptr);
    EXPECT_EQ(log->taken, 3);

    worker.Request(Path("green.bmp"), platform::PixelLayout::kThreeBytes, {});
    EXPECT_FALSE(log->ended);
  }
  // Ending the worker drops the request at hand and ends the decoding aside.
  EXPECT_EQ(log->drops, 2);
  EXPECT_TRUE(log->ended);
}

// A cancelled reading stops every decoder at its next piece of the file: the BMP's rows, the
// JPEG's and the PNG's data.
TEST_F(PictureDecodeWorkerTest, ACancelledReadingStopsEachDecoder) {
  ASSERT_TRUE(platform::WriteFileBytes(Path("photo.jpg"), picture_test::EncodeJpeg(
      64, 64, 1, JCS_GRAYSCALE, [](jpeg_compress_struct&) {},
      [](unsigned y, unsigned char* row) { std::fill(row, row + 64, static_cast<unsigned char>(y * 4)); })));
  ASSERT_TRUE(platform::WriteFileBytes(Path("black.png"), picture_test::BlackOneBitPng(256)));
  for (const char* name : {"red.bmp", "photo.jpg", "black.png"}) {
    platform::Bitmap out;
    std::atomic<bool> cancelled{false};
    EXPECT_TRUE(platform::LoadPictureFile(Path(name), out, platform::PixelLayout::kFourBytes, {}, nullptr, &cancelled))
        << name;
    cancelled = true;
    platform::PictureRefusal why = platform::PictureRefusal::kNone;
    platform::Bitmap none;
    EXPECT_FALSE(platform::LoadPictureFile(Path(name), none, platform::PixelLayout::kFourBytes, {}, &why, &cancelled))
        << name;
    EXPECT_EQ(why, platform::PictureRefusal::kCannotOpen) << name;
  }
}

}  // namespace
