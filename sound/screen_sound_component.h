// The screen's sounds made by the sound component: `DDSD1` (a TDDSD with the debug option
// [dsoHaltOnError]) with the three effects bound to channels 0, 1 and 2, and the
// background music player. The screen asks for them by moment through ScreenSound; how
// they are made is the sound component's business. The screen depends on this header,
// never the other way round.
#pragma once
#include <memory>
#include <string>

namespace platform {
class Form;
class Random;
class LabelControl;
class Timer;
}  // namespace platform
namespace store {
struct ScreenSettings;
}  // namespace store

class ScreenSound {
 public:
  virtual ~ScreenSound() = default;
  virtual void PlayEffect(int channel) = 0;  // 0 appear, 1 row done, 2 clearing
  // Hands the music choice of the settings to the player; it shows the song's name in
  // `songLabel`, is driven by `musicTimer` and stops its work once `closing` is set.
  virtual void ConfigureMusic(const store::ScreenSettings& settings, platform::LabelControl& songLabel,
                              platform::Timer& musicTimer, platform::Random& random, const bool& closing) = 0;
  virtual void MusicTick() = 0;              // one tick of the music timer
  virtual void StopMusic() = 0;              // the screen closes
  virtual void ReleaseEffects() = 0;         // the form is destroyed
};

namespace sound {

// Starts DDSD1 on the form's window, loads "PomuranScrData\Shutugen.wav", "Seikai.wav"
// and "Shometu2.wav" under `exeFolder` (ending in a backslash) and binds them to
// channels 0, 1 and 2. With `withoutDevice` no device is opened and no effect plays;
// the music player still works.
std::unique_ptr<ScreenSound> CreateComponentScreenSound(platform::Form& form, const std::u16string& exeFolder,
                                                        bool withoutDevice);

}  // namespace sound
