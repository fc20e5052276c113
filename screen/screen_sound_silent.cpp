// The screen's sound until the sound component is attached: nothing is heard.
#include "screen/screen_sound.h"

namespace {
class SilentScreenSound : public ScreenSound {
 public:
  void PlayEffect(int) override {}
  void ConfigureMusic(const store::ScreenSettings&, platform::LabelControl&, platform::Timer&, platform::Random&,
                      const bool&) override {}
  void MusicTick() override {}
  void StopMusic() override {}
  void ReleaseEffects() override {}
};
}  // namespace

std::unique_ptr<ScreenSound> CreateScreenSound(platform::Form&, const std::u16string&, bool) {
  return std::make_unique<SilentScreenSound>();
}
