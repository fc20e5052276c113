// The effects' device policy over any backend's effect output, seen through a recording
// output: opened at the first effect with the form's window, each effect loaded once per
// opening, closed once the last sound and the quiet spell are over, and silenced for the
// rest of the run by any device failure, while a file that cannot be loaded costs only
// its own effect.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/forms/form.h"
#include "platform/headless/headless_display.h"
#include "platform/text/text.h"
#include "sound/effect_device.h"

namespace {

using Log = std::vector<std::string>;
constexpr uint64_t kQuiet = sound::EffectDevice::kQuietMs;
constexpr uint64_t kFailed = platform::EffectOutput::kDeviceFailed;

// What the recording output answers, and every call it got ("Load" with the file's name).
struct Script {
  bool open = true;
  std::map<int, uint64_t> lengths = {{0, 100}, {1, 500}, {2, 1000}};
  bool play = true;
  bool close = true;
  Log log;
  std::vector<std::u16string> paths;
};

class RecordingOutput : public platform::EffectOutput {
 public:
  explicit RecordingOutput(Script& script) : s_(script) {}
  bool Open(uintptr_t owner) override {
    s_.log.push_back("Open " + std::to_string(owner));
    return s_.open;
  }
  uint64_t Load(int channel, const std::u16string& path) override {
    s_.paths.push_back(path);
    s_.log.push_back("Load " + std::to_string(channel) + " " + platform::ToUtf8(path.substr(path.rfind(u'\\') + 1)));
    return s_.lengths[channel];
  }
  bool Play(int channel) override {
    s_.log.push_back("Play " + std::to_string(channel));
    return s_.play;
  }
  bool Close() override {
    s_.log.push_back("Close");
    return s_.close;
  }

 private:
  Script& s_;
};

class EffectPolicy : public ::testing::Test {
 protected:
  void SetUp() override { platform::headless::ResetClock(); }
  void TearDown() override { platform::headless::ResetClock(); }
  std::unique_ptr<sound::EffectDevice> Effects() {
    return std::make_unique<sound::EffectDevice>(form_, u"C:\\Scr\\", std::make_unique<RecordingOutput>(script_));
  }
  std::string OpenLine() { return "Open " + std::to_string(form_.NativeHandle()); }

  platform::Form form_{platform::FormStyle{}};
  Script script_;
};

TEST_F(EffectPolicy, OpensAtTheFirstEffectLoadsEachOnceAndClosesWhenQuiet) {
  auto effects = Effects();
  platform::headless::AdvanceClock(10000);
  EXPECT_TRUE(script_.log.empty()) << "nothing is opened before an effect is asked for";

  effects->Play(1);                             // 500 ms, from 10000
  platform::headless::AdvanceClock(200);
  effects->Play(0);                             // 100 ms: ends within the first
  effects->Play(1);                             // restarted: 500 ms from 10200
  EXPECT_EQ(script_.log, (Log{OpenLine(), "Load 1 Seikai.wav", "Play 1", "Load 0 Shutugen.wav", "Play 0", "Play 1"}));
  EXPECT_EQ(script_.paths[0], u"C:\\Scr\\PomuranScrData\\Seikai.wav");

  platform::headless::AdvanceClock(500 + kQuiet - 1);
  EXPECT_TRUE(effects->Open());
  platform::headless::AdvanceClock(1);
  EXPECT_FALSE(effects->Open());
  EXPECT_EQ(script_.log.back(), "Close");

  // A new opening loads again what it plays.
  script_.log.clear();
  effects->Play(1);
  EXPECT_EQ(script_.log, (Log{OpenLine(), "Load 1 Seikai.wav", "Play 1"}));
  effects.reset();
  EXPECT_EQ(script_.log.back(), "Close") << "the device is released with the effects";
}

// Plays appear, then row done, then (after the quiet spell) clearing. A device failure
// closes the output at once and nothing is tried again; a file that cannot be loaded only
// keeps its own effect silent.
TEST_F(EffectPolicy, ADeviceFailureSilencesTheRunAndABadFileOnlyItsEffect) {
  struct Case {
    const char* name;
    void (*arrange)(Script&);
    Log log;  // after the Open line
    bool silenced;
  };
  const Case cases[] = {
      {"no usable device", [](Script& s) { s.open = false; }, {"Close"}, true},
      {"the device fails while loading", [](Script& s) { s.lengths[1] = kFailed; },
       {"Load 0 Shutugen.wav", "Play 0", "Load 1 Seikai.wav", "Close"}, true},
      {"the device refuses to play", [](Script& s) { s.play = false; }, {"Load 0 Shutugen.wav", "Play 0", "Close"}, true},
      {"the device does not let go", [](Script& s) { s.close = false; },
       {"Load 0 Shutugen.wav", "Play 0", "Load 1 Seikai.wav", "Play 1", "Close"}, true},
      {"the appear sound cannot be loaded", [](Script& s) { s.lengths[0] = 0; },
       {"Load 0 Shutugen.wav", "Play 0", "Load 1 Seikai.wav", "Play 1", "Close", "Open", "Load 2 Shometu2.wav",
        "Play 2", "Close"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    script_ = Script();
    c.arrange(script_);
    auto effects = Effects();
    effects->Play(0);
    effects->Play(1);
    platform::headless::AdvanceClock(500 + kQuiet);
    effects->Play(2);
    platform::headless::AdvanceClock(1000 + kQuiet);
    Log expected = {OpenLine()};
    for (const std::string& line : c.log) expected.push_back(line == "Open" ? OpenLine() : line);
    EXPECT_EQ(script_.log, expected);
    EXPECT_EQ(effects->Silenced(), c.silenced);
    EXPECT_FALSE(effects->Open());
  }
}

}  // namespace
