// The screen's sounds on the sound component and the music player.
#include "sound/screen_sound_component.h"

#include "platform/forms/form.h"
#include "platform/forms/graphic_controls.h"
#include "platform/timing/timer.h"
#include "sound/effect_device.h"
#include "sound/music_player.h"
#include "store/settings_file.h"

namespace sound {
namespace {

// Joins the screen's effect and music requests to an effect device and a music player, either of
// which may be absent, in which case its calls do nothing. The player exists from ConfigureMusic
// on and is then driven by MusicTick. It reports back through the private MusicHost side, which
// passes its requests to the label and timer given to ConfigureMusic.
class ComponentScreenSound : public ScreenSound, private MusicHost {
 public:
  ComponentScreenSound(platform::Form& form, const std::u16string& exeFolder, bool withoutDevice) {
    if (!withoutDevice) effects_ = std::make_unique<EffectDevice>(form, exeFolder);
  }

  void PlayEffect(int channel) override {
    if (effects_) effects_->Play(channel);
  }

  void ConfigureMusic(const store::ScreenSettings& settings, platform::LabelControl& songLabel,
                      platform::Timer& musicTimer, platform::Random& random, const bool& closing) override {
    songLabel_ = &songLabel;
    musicTimer_ = &musicTimer;
    // The address is kept, not the value, so Closing() sees the flag change later; the flag, label
    // and timer must outlive their use by the player.
    closing_ = &closing;
    // The cast is made here because MusicHost is a private base, a conversion std::make_unique
    // could not do itself.
    player_ = std::make_unique<MusicPlayer>(static_cast<MusicHost&>(*this), random);
    // The settings have applied the start condition already (Single, then Random).
    player_->MusicFile = settings.MusicFile;
    player_->MusicFolder = settings.MusicFolder;
    player_->BgmOn = settings.BgmOn;
    // The song is not started here: the first timer tick sets it up. With music off the timer is
    // left as it was.
    if (settings.BgmOn) musicTimer.SetEnabled(true);
  }

  void MusicTick() override {
    if (player_) player_->MusicTimerTimer();
  }

  void StopMusic() override {
    if (player_) player_->StopOnClose();
  }

  void Rest(bool resting) override {
    if (player_) player_->Rest(resting);
  }

  void ReleaseEffects() override {
    if (effects_) effects_->Release();
  }

 private:
  void SetSongName(const std::u16string& path) override { songLabel_->SetCaption(path); }
  void ShowSongName() override { songLabel_->SetVisible(true); }
  void SetMusicTimerEnabled(bool enabled) override { musicTimer_->SetEnabled(enabled); }
  bool Closing() const override { return *closing_; }

  std::unique_ptr<EffectDevice> effects_;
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
