// The screen's effects hold the sound device only while they play: opened at an effect,
// released once the last effect has ended and the quiet spell has passed, never opened
// when no effect is asked for, tried only once when there is no usable device, and given
// up for the rest of the run, never ending the screen, when the device fails during play.
#include "sound/effect_device.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/forms/form.h"
#include "platform/headless/headless_display.h"
#include "sound/screen_sound_component.h"
#include "sound_test_support.h"

namespace {

using soundtest::PcmWave;
using sound::EffectDevice;

constexpr uint64_t kQuiet = EffectDevice::kQuietMs;

class EffectDeviceTest : public soundtest::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    platform::headless::ResetClock();
    std::filesystem::create_directories(root_ / "PomuranScrData");
    // 22050 bytes a second (8-bit mono at 22050 Hz): lengths 100 ms, 500 ms and 1000 ms.
    WriteFile("PomuranScrData/Shutugen.wav", PcmWave(std::string(2205, 'a')));
    WriteFile("PomuranScrData/Seikai.wav", PcmWave(std::string(11025, 'r')));
    WriteFile("PomuranScrData/Shometu2.wav", PcmWave(std::string(22050, 'c')));
  }
  void TearDown() override {
    platform::headless::ResetClock();
    SoundFixture::TearDown();
  }
  int Count(const std::string& name) {
    auto names = Fake().Names();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  // Moves the virtual clock to `time` ms, firing the timers due on the way.
  void ClockTo(uint64_t time) { platform::headless::AdvanceClock(time - platform::headless::Now()); }

  platform::Form form_{platform::FormStyle{}};
};

TEST_F(EffectDeviceTest, NothingIsOpenedUntilAnEffectPlays) {
  EffectDevice effects(form_, folder_);
  platform::headless::AdvanceClock(60000);
  EXPECT_TRUE(Fake().calls.empty());
  EXPECT_FALSE(effects.Open());
}

TEST_F(EffectDeviceTest, AnEffectOpensTheDeviceAndLoadsOnlyWhatIsAskedFor) {
  EffectDevice effects(form_, folder_);
  effects.Play(1);
  ASSERT_TRUE(effects.Open());
  const auto& fake = Fake();
  EXPECT_EQ(fake.calls[2], "SetCooperativeLevel 1 " + std::to_string(form_.NativeHandle()) + " 2");
  auto duplicates = [&] {
    std::vector<platform::SoundHandle> found;
    for (const std::string& line : fake.calls)
      if (line.rfind("DuplicateSoundBuffer", 0) == 0) found.push_back(std::stoul(line.substr(line.rfind(' ') + 1)));
    return found;
  };
  ASSERT_EQ(duplicates().size(), 1u);
  EXPECT_EQ(fake.Find(duplicates()[0])->samples->front(), 'r');
  EXPECT_EQ(fake.Find(duplicates()[0])->plays, 1);
  // The others join the open device when they are first played; a second play loads nothing.
  effects.Play(2);
  effects.Play(0);
  effects.Play(1);
  ASSERT_EQ(duplicates().size(), 3u);
  EXPECT_EQ(fake.Find(duplicates()[1])->samples->front(), 'c');
  EXPECT_EQ(fake.Find(duplicates()[2])->samples->front(), 'a');
  EXPECT_EQ(fake.Find(duplicates()[0])->plays, 2);
  EXPECT_EQ(Count("CreateDevice"), 1);
}

// Plays at the given times (ms) on the given channels; the device must be open until the
// end of the last sound heard plus the quiet spell, and released then, everything with it.
TEST_F(EffectDeviceTest, TheDeviceIsReleasedAfterTheLastSoundEndsAndTheQuietSpell) {
  struct Play {
    uint64_t at;
    int channel;
  };
  struct Case {
    const char* name;
    std::vector<Play> plays;
    uint64_t releasedAt;
    int openings;
  };
  const Case cases[] = {
      {"one appear sound", {{0, 0}}, 100 + kQuiet, 1},
      {"a short sound during a long one keeps the long one whole", {{0, 2}, {200, 0}}, 1000 + kQuiet, 1},
      {"a long sound after a short one", {{0, 0}, {50, 2}}, 1050 + kQuiet, 1},
      {"a sound within the quiet spell keeps the device", {{0, 0}, {100 + kQuiet - 1, 1}}, 100 + kQuiet - 1 + 500 + kQuiet, 1},
      {"a restarted channel plays on from its restart", {{0, 1}, {400, 1}}, 900 + kQuiet, 1},
      {"a sound after the release opens the device again", {{0, 0}, {2000, 0}}, 2100 + kQuiet, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    {
      EffectDevice effects(form_, folder_);
      for (const Play& p : c.plays) {
        ClockTo(p.at);
        effects.Play(p.channel);
        EXPECT_TRUE(effects.Open());
      }
      ClockTo(c.releasedAt - 1);
      EXPECT_TRUE(effects.Open());
      EXPECT_GT(Fake().LiveObjects(), 0);
      ClockTo(c.releasedAt);
      EXPECT_FALSE(effects.Open());
      EXPECT_EQ(Fake().LiveObjects(), 0);
      EXPECT_EQ(Fake().badReleases, 0);
      EXPECT_EQ(Count("CreateDevice"), c.openings);
    }
    EXPECT_EQ(Fake().LiveObjects(), 0);
  }
}

TEST_F(EffectDeviceTest, WithoutAUsableDeviceItIsTriedOnceAndNothingIsReported) {
  Fake().failures["Initialize"] = 0x80070057;  // no sound card
  EffectDevice effects(form_, folder_);
  effects.Play(0);
  EXPECT_TRUE(effects.Silenced());
  const size_t callsAfterFirst = Fake().calls.size();
  for (int i = 0; i < 5; ++i) {
    platform::headless::AdvanceClock(1000);
    effects.Play(i % 3);
  }
  EXPECT_EQ(Fake().calls.size(), callsAfterFirst);
  EXPECT_EQ(Fake().LiveObjects(), 0);
  EXPECT_FALSE(LogExists());
  EXPECT_TRUE(platform::headless::Recorded().messageBoxes.empty());
}

// A device that fails or goes away during play (a headset disconnected, a speaker pulled
// out) never ends the screen: whichever step fails, on a new opening after a pause or on
// the device open now, nothing is halted, shown or logged, everything is released, and
// the rest of the run is silent. Only a step whose answer the component ignores (the
// frequency, which the buffer's format already sets) lets the sound go on.
TEST_F(EffectDeviceTest, ADeviceFailingDuringPlayLeavesTheRestOfTheRunSilent) {
  struct Step {
    const char* name;
    bool silences;
  };
  const Step steps[] = {
      {"CreateDevice", true}, {"Initialize", true},           {"SetCooperativeLevel", true},
      {"CreateSoundBuffer", true}, {"QueryBuffer8", true},    {"Lock", true},
      {"Unlock", true},       {"DuplicateSoundBuffer", true}, {"SetCurrentPosition", true},
      {"Play", true},         {"Release", true},              {"SetFrequency", false},
  };
  for (const Step& step : steps) {
    for (bool afterPause : {true, false}) {
      SCOPED_TRACE(std::string(step.name) + (afterPause ? " on an opening after a pause" : " on the open device"));
      SetUp();
      EffectDevice effects(form_, folder_);
      EXPECT_NO_THROW({
        effects.Play(0);
        ClockTo(afterPause ? 1000 : 10);
        ASSERT_EQ(effects.Open(), !afterPause);
        Fake().failures[step.name] = platform::headless::kFakeInvalidCall;
        effects.Play(1);  // a sound not yet loaded: every step of an opening and a load
        ClockTo(5000);
        effects.Play(2);  // a device given up before this one is not opened again
        ClockTo(10000);
      });
      const auto& calls = Fake().calls;
      EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const std::string& line) {
        return line.rfind(step.name, 0) == 0 && line.find("-> error") != std::string::npos;
      })) << "the step was reached and failed";
      EXPECT_FALSE(effects.Open());
      EXPECT_EQ(Fake().LiveObjects(), 0);
      EXPECT_EQ(effects.Silenced(), step.silences);
      const size_t before = calls.size();
      EXPECT_NO_THROW({
        for (int channel : {0, 1, 2}) effects.Play(channel);
      });
      EXPECT_EQ(calls.size() == before, step.silences) << "effects tried again after the failure";
      EXPECT_FALSE(LogExists());
      EXPECT_TRUE(platform::headless::Recorded().messageBoxes.empty());
      EXPECT_TRUE(platform::headless::Recorded().errorBoxes.empty());
    }
  }
}

TEST_F(EffectDeviceTest, TheFormsDestructionReleasesADevicePlayingNow) {
  auto sounds = sound::CreateComponentScreenSound(form_, folder_, false);
  sounds->PlayEffect(2);
  EXPECT_GT(Fake().LiveObjects(), 0);
  sounds->ReleaseEffects();
  sounds.reset();
  EXPECT_EQ(Fake().LiveObjects(), 0);
  EXPECT_EQ(Fake().badReleases, 0);
}

}  // namespace
