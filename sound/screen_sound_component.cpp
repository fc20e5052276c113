// The screen's sounds on the sound component and the music player.
#include "sound/screen_sound_component.h"

#include "platform/form.h"
#include "platform/graphic_controls.h"
#include "platform/timer.h"
#include "sound/ddsd.h"
#include "sound/music_player.h"
#include "store/settings_file.h"

namespace sound {
namespace {

class ComponentScreenSound : public ScreenSound, private MusicHost {
 public:
  ComponentScreenSound(platform::Form& form, const std::u16string& exeFolder, bool withoutDevice) {
    if (withoutDevice) return;
    DDSD1 = std::make_unique<TDDSD>([&form] { return form.NativeHandle(); });
    DDSD1->SetDebugOption({dsoHaltOnError});
    DDSD1->InitDevice();
    const char16_t* const files[3] = {u"Shutugen.wav", u"Seikai.wav", u"Shometu2.wav"};
    for (int i = 0; i < 3; ++i)
      effects_[i] = std::make_unique<TDDSDWaveData>(*DDSD1, exeFolder + u"PomuranScrData\\" + files[i], false);
    for (int i = 0; i < 3; ++i) DDSD1->Channel(i)->setWaveData(effects_[i].get());
  }

  void PlayEffect(int channel) override {
    if (!DDSD1) return;
    if (TDDSDChannel* c = DDSD1->Channel(channel)) c->Play();
  }

  void ConfigureMusic(const store::ScreenSettings& settings, platform::LabelControl& songLabel,
                      platform::Timer& musicTimer, platform::Random& random, const bool& closing) override {
    songLabel_ = &songLabel;
    musicTimer_ = &musicTimer;
    closing_ = &closing;
    player_ = std::make_unique<MusicPlayer>(static_cast<MusicHost&>(*this), random);
    // The settings have applied the start condition already (Single, then Random).
    player_->MusicFile = settings.MusicFile;
    player_->MusicFolder = settings.MusicFolder;
    player_->BgmOn = settings.BgmOn;
    if (settings.BgmOn) musicTimer.SetEnabled(true);
  }

  void MusicTick() override {
    if (player_) player_->MusicTimerTimer();
  }

  void StopMusic() override {
    if (player_) player_->StopOnClose();
  }

  // The wave data goes first, in the order appear, row done, clearing; DDSD1 follows
  // with this object.
  void ReleaseEffects() override {
    for (auto& effect : effects_) effect.reset();
  }

  ~ComponentScreenSound() override {
    ReleaseEffects();
    DDSD1.reset();
  }

 private:
  void SetSongName(const std::u16string& path) override { songLabel_->SetCaption(path); }
  void ShowSongName() override { songLabel_->SetVisible(true); }
  void SetMusicTimerEnabled(bool enabled) override { musicTimer_->SetEnabled(enabled); }
  bool Closing() const override { return *closing_; }

  std::unique_ptr<TDDSD> DDSD1;
  std::unique_ptr<TDDSDWaveData> effects_[3];
  std::unique_ptr<MusicPlayer> player_;
  platform::LabelControl* songLabel_ = nullptr;
  platform::Timer* musicTimer_ = nullptr;
  const bool* closing_ = nullptr;
};

}  // namespace

std::unique_ptr<ScreenSound> CreateComponentScreenSound(platform::Form& form, const std::u16string& exeFolder,
                                                        bool withoutDevice) {
  return std::make_unique<ComponentScreenSound>(form, exeFolder, withoutDevice);
}

}  // namespace sound
