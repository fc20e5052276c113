// The screen's sounds: the three effects (appear, row done, clearing) and the
// background music. The screen asks for them by moment; how they are made is the sound
// component's business.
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

// Made by the screen form in its creation handler; `withoutDevice` gives silence.
std::unique_ptr<ScreenSound> CreateScreenSound(platform::Form& form, const std::u16string& exeFolder,
                                               bool withoutDevice);
