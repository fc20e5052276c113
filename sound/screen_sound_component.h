// The screen's sounds: the three effects on channels 0, 1 and 2 of the backend's effect
// output (opened only while an effect plays; a failing device silences them instead of
// ending the screen), and the background music player on its music output. The screen asks
// for them by moment through ScreenSound; how they are made is this folder's business. The screen depends on this header,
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
  // The display turned off (true) or on again (false): music pauses and resumes.
  virtual void Rest(bool resting) = 0;
  virtual void ReleaseEffects() = 0;         // the form is destroyed
};

namespace sound {

// The effects "PomuranScrData\Shutugen.wav", "Seikai.wav" and "Shometu2.wav" under
// `exeFolder` (ending in a backslash) play on channels 0, 1 and 2 of the effect output,
// which holds its device only while an effect plays (sound/effect_device.h). With
// `withoutDevice` no device is ever opened and no effect plays; the music player still works.
std::unique_ptr<ScreenSound> CreateComponentScreenSound(platform::Form& form, const std::u16string& exeFolder,
                                                        bool withoutDevice);

}  // namespace sound
