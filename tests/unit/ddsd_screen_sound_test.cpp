// The screen's sounds on the sound component: the three effects bound to channels 0 to 2
// from the program's data folder, a missing effect costing only itself, the music handed
// over from the settings, and the release order at the end.
#include "sound/screen_sound_component.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/forms/form.h"
#include "platform/forms/graphic_controls.h"
#include "platform/headless/mci_fake.h"
#include "platform/base/random.h"
#include "platform/timing/timer.h"
#include "sound_test_support.h"
#include "store/settings_file.h"

namespace {

using soundtest::PcmWave;
using Names = std::vector<std::string>;

class DDSDScreenSound : public soundtest::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    platform::headless::ResetFakeMci();
    std::filesystem::create_directories(root_ / "PomuranScrData");
  }
  void WriteEffect(const char* name, const std::string& samples) {
    WriteFile(std::string("PomuranScrData/") + name, PcmWave(samples));
  }
  // The samples of the buffer that a channel plays, or "-" for an empty channel.
  std::string Bound(platform::SoundHandle buffer) {
    return buffer ? *Fake().Find(buffer)->samples : std::string("-");
  }

  platform::Form form_{platform::FormStyle{}};
};

TEST_F(DDSDScreenSound, EffectsAreBoundToTheirChannelsAndPlayed) {
  WriteEffect("Shutugen.wav", "appear");
  WriteEffect("Seikai.wav", "rowdone");
  WriteEffect("Shometu2.wav", "clear");
  auto sounds = sound::CreateComponentScreenSound(form_, folder_, false);
  const auto& fake = Fake();
  // The device is opened by the first effect, not before; each effect is bound when first played.
  EXPECT_TRUE(fake.calls.empty());
  sounds->PlayEffect(0);
  sounds->PlayEffect(1);
  sounds->PlayEffect(2);
  EXPECT_EQ(fake.calls[2], "SetCooperativeLevel 1 " + std::to_string(form_.NativeHandle()) + " 2");
  // Channels 0..2 hold duplicates of the three effects in this order.
  std::vector<platform::SoundHandle> duplicates;
  for (const std::string& line : fake.calls)
    if (line.rfind("DuplicateSoundBuffer", 0) == 0) duplicates.push_back(std::stoul(line.substr(line.rfind(' ') + 1)));
  ASSERT_EQ(duplicates.size(), 3u);
  EXPECT_EQ(Bound(duplicates[0]), "appear");
  EXPECT_EQ(Bound(duplicates[1]), "rowdone");
  EXPECT_EQ(Bound(duplicates[2]), "clear");
  EXPECT_EQ(fake.Find(duplicates[1])->plays, 1);
  sounds->PlayEffect(1);
  EXPECT_EQ(fake.Find(duplicates[1])->plays, 2);
  EXPECT_EQ(fake.Find(duplicates[0])->plays, 1);

  sounds.reset();
  EXPECT_EQ(Fake().LiveObjects(), 0);
  EXPECT_EQ(Fake().badReleases, 0);
}

TEST_F(DDSDScreenSound, AMissingEffectIsSilentAndTheOthersPlay) {
  WriteEffect("Shutugen.wav", "appear");
  WriteEffect("Shometu2.wav", "clear");
  std::unique_ptr<ScreenSound> sounds;
  ASSERT_NO_THROW(sounds = sound::CreateComponentScreenSound(form_, folder_, false));
  ASSERT_NO_THROW(sounds->PlayEffect(0));  // opens the device
  ASSERT_NO_THROW(sounds->PlayEffect(2));  // loads the clearing sound
  Fake().calls.clear();
  sounds->PlayEffect(1);
  EXPECT_TRUE(Fake().calls.empty());
  sounds->PlayEffect(2);
  EXPECT_EQ(Fake().Names(), (Names{"SetCurrentPosition", "Play"}));
  EXPECT_FALSE(LogExists());
  EXPECT_TRUE(platform::headless::Recorded().messageBoxes.empty());
}

TEST_F(DDSDScreenSound, WithoutADeviceOrWithoutSoundNothingIsOpened) {
  WriteEffect("Shutugen.wav", "appear");
  for (bool withoutDevice : {false, true}) {
    SetUp();
    if (!withoutDevice) Fake().failures["Initialize"] = 0x80070057;  // no sound card
    auto sounds = sound::CreateComponentScreenSound(form_, folder_, withoutDevice);
    sounds->PlayEffect(0);
    Names names = Fake().Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Play"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "CreateSoundBuffer"), 0);
    EXPECT_FALSE(LogExists());
  }
}

TEST_F(DDSDScreenSound, MusicFromTheSettingsShowsTheSongAndStopsAtTheClose) {
  WriteFile("song.mid", "MThd");
  auto sounds = sound::CreateComponentScreenSound(form_, folder_, false);
  platform::LabelControl* label = form_.AddLabel();
  label->SetVisible(false);
  platform::Timer* timer = form_.AddTimer();
  platform::Random random(3);
  bool closing = false;
  store::ScreenSettings settings;
  settings.BgmOn = true;
  settings.MusicFile = folder_ + u"song.mid";
  sounds->ConfigureMusic(settings, *label, *timer, random, closing);
  EXPECT_TRUE(timer->Enabled());
  sounds->MusicTick();
  EXPECT_EQ(label->Caption(), folder_ + u"song.mid");
  EXPECT_TRUE(label->Visible());
  EXPECT_TRUE(platform::headless::FakeMciDevice().open);
  closing = true;
  sounds->StopMusic();
  EXPECT_EQ(platform::headless::FakeMciDevice().calls.back(), "execute stop FILE");
}

}  // namespace
