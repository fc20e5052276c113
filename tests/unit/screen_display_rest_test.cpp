// The screen with a sound device: "Sound" off never opens it, "Sound" on opens it only
// around its effects; and while the console display is off the play rests (no tick, no
// drawing, no sound) and goes on where it stopped when the display returns.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/headless/directsound_fake.h"
#include "platform/headless/mci_fake.h"
#include "screen_test_support.h"
#include "sound/ddsd.h"

namespace {

using namespace screen_test;

// Runs the screen against fake sound devices that record their calls, so a test can compare the
// play's events with what reached the device. Settings are written before the screen is started.
class ScreenWithSoundDevice : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    platform::headless::ResetFakeSound();
    platform::headless::ResetFakeMci();
    // This state is shared by the whole process, so it is replaced to keep one test's sound use
    // out of the next.
    sound::DDSDProcess() = sound::DDSDProcessState();
    for (const char* name : {"Shutugen.wav", "Seikai.wav", "Shometu2.wav"}) {
      // 8-bit mono at 22050 Hz, 200 ms each.
      std::string data(4410, '\x80');
      // The lengths are given explicitly because the fields contain zero bytes, at which a plain
      // string literal would end. Rate and bytes per second are both 22050, as a sample is one
      // byte.
      std::string fmt = std::string("\x01\x00\x01\x00", 4) + std::string("\x22\x56\x00\x00", 4) +
                        std::string("\x22\x56\x00\x00", 4) + std::string("\x01\x00\x08\x00", 4);
      std::string wave = "WAVEfmt " + std::string("\x10\x00\x00\x00", 4) + fmt + "data" +
                         std::string("\x3a\x11\x00\x00", 4) + data;
      // The RIFF size counts what follows it: 36 bytes of headers and 4410 of samples make 4446,
      // written low byte first.
      uint32_t size = static_cast<uint32_t>(wave.size());
      std::string riff = "RIFF" + std::string{char(size), char(size >> 8), char(size >> 16), char(size >> 24)} + wave;
      ASSERT_TRUE(platform::WriteFileBytes(U(dataDir_ + "/" + name), riff));
    }
  }
  TPomuranScrForm& StartWithDevice() {
    ScreenOptions options;
    options.fixedSeed = true;
    // The fixed seed makes the play repeat from run to run.
    options.waitForPictures = true;
    options.seed = 7;
    options.observer = &observer_;
    screen_ = std::make_unique<TPomuranScrForm>(options);
    return *screen_;
  }
  int Count(const std::string& name) {
    auto names = platform::headless::FakeSound().Names();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  int Plays() { return Count("Play"); }
};

TEST_F(ScreenWithSoundDevice, WithSoundOffNoDeviceIsEverOpened) {
  WriteSettings({"[Settei]", "Sound=0", "BallSpeed=1"});
  StartWithDevice();
  RunUntil([&] { return observer_.Count(Event::Landed) >= 30; }, 20000);
  EXPECT_TRUE(platform::headless::FakeSound().calls.empty());
}

TEST_F(ScreenWithSoundDevice, WithSoundOnTheDeviceIsOpenOnlyAroundTheEffects) {
  WriteSettings({"[Settei]", "Sound=1", "BallSpeed=1"});
  StartWithDevice();
  EXPECT_TRUE(platform::headless::FakeSound().calls.empty()) << "opened before any effect";
  RunUntil([&] { return observer_.Count(Event::Effect) >= 10; }, 20000);
  EXPECT_EQ(Plays(), observer_.Count(Event::Effect));
  // Balls fall for seconds between appear sounds, so the device was let go between them.
  EXPECT_GT(Count("CreateDevice"), 1);
  // The screen must be gone before the count, which then shows any sound object it failed to
  // release.
  screen_.reset();
  EXPECT_EQ(platform::headless::FakeSound().LiveObjects(), 0);
  EXPECT_EQ(platform::headless::FakeSound().badReleases, 0);
}

TEST_F(ScreenWithSoundDevice, WhileTheDisplayIsOffThePlayRestsAndThenGoesOnWhereItStopped) {
  WriteSettings({"[Settei]", "Sound=1", "BallSpeed=1"});
  TPomuranScrForm& s = StartWithDevice();
  // The test dispatches the display state itself below, so the window's registration for it is
  // checked separately here.
  EXPECT_TRUE(platform::headless::WindowOf(s).watchesDisplayPower);
  RunUntil([&] { return observer_.Count(Event::Landed) >= 3; }, 20000);
  platform::headless::FrameOf(s);  // paint what is pending

  s.DispatchDisplayPower(false);
  // The counts are taken after the switch-off, so anything added later happened while the display
  // was dark.
  const size_t events = observer_.events.size();
  const int plays = Plays();
  const Pos ball = PosOf(FallingBall());
  const int fallRow = s.Field().FallRow;
  // Reading the count also clears it, so the next reading covers only the dark period.
  platform::headless::TakePaintedPixelCount(s);
  platform::headless::AdvanceClock(10 * 60 * 1000);
  EXPECT_EQ(observer_.events.size(), events) << "the play went on with the display off";
  EXPECT_EQ(Plays(), plays);
  EXPECT_EQ(platform::headless::FakeSound().LiveObjects(), 0) << "the sound device is still open";
  platform::headless::FrameOf(s);
  EXPECT_EQ(platform::headless::TakePaintedPixelCount(s), 0u) << "drawn with the display off";
  s.DispatchDisplayPower(false);  // a repeated state changes nothing

  // One switch-on is enough after two switch-offs. The ball has not moved: the ten minutes are not
  // caught up.
  s.DispatchDisplayPower(true);
  EXPECT_EQ(PosOf(FallingBall()), ball);
  EXPECT_EQ(s.Field().FallRow, fallRow);
  platform::headless::FrameOf(s);
  // The whole client area is painted exactly once, since nothing was drawn while the display was
  // off.
  EXPECT_EQ(platform::headless::TakePaintedPixelCount(s), uint64_t(s.ClientWidth()) * s.ClientHeight());
  RunUntil([&] { return observer_.events.size() > events + 5; }, 20000);
  EXPECT_FALSE(s.Closing());
}

}  // namespace
