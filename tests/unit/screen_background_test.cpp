// The screen's background decoded off the play's thread: the play starts at once over black
// while the worker is held, the picture appears once it is decoded, and a screen that ends
// while its picture is still being decoded ends at once, the decoding cancelled.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "screen_test_support.h"

namespace {

using screen_test::Event;

// Holds the headless worker before each job until opened.
class WorkerGate {
 public:
  WorkerGate() {
    platform::headless::Config().workerJobStart = [this] {
      std::unique_lock<std::mutex> lock(mutex_);
      ++arrived_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_; });
    };
  }
  ~WorkerGate() { Open(); }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Waits (in real time) until the worker has come to the gate.
  bool WaitForArrival() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return arrived_ > 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int arrived_ = 0;
  bool open_ = false;
};

class ScreenBackgroundTest : public screen_test::ScreenFixture {};

TEST_F(ScreenBackgroundTest, ThePlayStartsOverBlackAndThePictureAppearsWhenDecoded) {
  WorkerGate gate;
  TPomuranScrForm& s = Start(3, /*pictureWorker=*/true);
  ASSERT_TRUE(gate.WaitForArrival());
  // The decoding waits at the gate; the play has begun: its first ball is falling.
  ASSERT_NE(s.ImgHaikei->Picture(), nullptr);
  EXPECT_EQ(s.ImgHaikei->Picture()->width(), 1);
  EXPECT_EQ(s.ImgHaikei->Picture()->At(0, 0), platform::clBlack);
  EXPECT_TRUE(s.ImgHaikei->Visible());
  EXPECT_EQ(observer_.Count(Event::Background), 0);
  const int dropped = observer_.Count(Event::Dropped);
  EXPECT_GE(dropped, 1);
  // Steps go on while the picture is held back (the look for it ticks between them).
  EXPECT_GE(RunUntilEvent([](const Event& e) { return e.kind == Event::Landed; }, 20000), 0);
  EXPECT_EQ(observer_.Count(Event::Background), 0);

  gate.Open();
  bool shown = false;
  for (int i = 0; i < 20000 && !shown; ++i) {
    Tick();
    shown = observer_.Count(Event::Background) == 1;
    if (!shown) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(shown);
  const Event& background =
      *std::find_if(observer_.events.begin(), observer_.events.end(), [](const Event& e) { return e.kind == Event::Background; });
  EXPECT_EQ(background.b, 1);  // loaded
  EXPECT_EQ(s.ImgHaikei->Picture()->width(), 8);
  const platform::Color expected = background.a == 0 ? kPicture0 : kPicture1;
  EXPECT_EQ(s.ImgHaikei->Picture()->At(4, 4), expected);
  EXPECT_FALSE(s.PictureTimer->Enabled());  // nothing left to look for
}

TEST_F(ScreenBackgroundTest, AScreenEndingWhileItsPictureIsDecodedCancelsIt) {
  WorkerGate gate;
  TPomuranScrForm& s = Start(3, /*pictureWorker=*/true);
  ASSERT_TRUE(gate.WaitForArrival());
  s.FormKeyDown(0x20, 0);
  EXPECT_FALSE(s.PictureTimer->Enabled());
  gate.Open();
  screen_.reset();  // the worker ends with the cancelled job: no picture is shown or told
  EXPECT_EQ(observer_.Count(Event::Background), 0);
}

}  // namespace
