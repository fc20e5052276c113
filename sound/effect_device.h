// The screen's three effect sounds, with the output device held only while an effect plays.
// An open DirectSound device costs CPU for as long as it exists (its mixer runs whether or
// not anything plays), far more than the screen itself; opening it, playing a short effect
// and releasing it again costs much less. So the backend's effect output
// (platform/backend.h) is opened when an effect is asked for, each effect is loaded into
// it on its channel (0, 1 or 2) when it is first asked for, and everything is released
// once the last effect has ended and a short quiet spell has passed. A screen that never
// asks for an effect ("Sound" off) never opens a device.
//
// Every opening happens during play, where a device can fail or vanish at any moment (a
// headset that disconnects, a speaker pulled out), and a sound must never end the screen:
// a device step that fails, like a device found unusable (no sound card), releases
// everything and leaves the rest of the run silent. A missing or broken effect file is no
// device failure: it costs only that effect.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {
class Form;
class Timer;
}  // namespace platform

namespace sound {

class EffectDevice {
 public:
  // How long the device stays open after the computed end of the last effect: long enough
  // for the system to play out what the mixer has already handed on (a few tens of
  // milliseconds), short because every open moment costs the mixer's work. At the fastest
  // fall an effect comes every three seconds, so each opening is paid for once per effect
  // either way; 400 ms cost about a sixth more of the whole screen's CPU with sound on,
  // with no difference in what is heard.
  static constexpr uint64_t kQuietMs = 100;

  // `form` gives the window the device is tied to and the timer that releases it; the
  // effect files are "PomuranScrData\Shutugen.wav", "Seikai.wav" and "Shometu2.wav" under
  // `exeFolder` (ending in a backslash). They play on the backend's effect output, or on
  // `output` when one is given.
  EffectDevice(platform::Form& form, std::u16string exeFolder);
  EffectDevice(platform::Form& form, std::u16string exeFolder, std::unique_ptr<platform::EffectOutput> output);
  ~EffectDevice();
  EffectDevice(const EffectDevice&) = delete;
  EffectDevice& operator=(const EffectDevice&) = delete;

  // Plays effect `channel` (0 appear, 1 row done, 2 clearing) from its start, opening the
  // device first if it is closed.
  void Play(int channel);
  // Releases the effects and the device now (the form is destroyed). A later Play opens
  // the device again.
  void Release();

  bool Open() const { return open_; }
  // The device could not be opened (no usable sound card) or failed a step; effects are
  // no longer tried in this run.
  bool Silenced() const { return silenced_; }

 private:
  void OpenDevice();
  // Everything is released and no effect is tried again.
  void Silence();
  void ReleaseWhenQuiet();

  platform::Form& form_;
  std::u16string exeFolder_;
  platform::Timer* releaseTimer_ = nullptr;
  std::unique_ptr<platform::EffectOutput> output_;
  bool open_ = false;  // Open was called, Close not yet (a failed Open too: it is closed)
  bool loaded_[3] = {false, false, false};  // tried on this opening (a failed load stays empty)
  uint64_t lengthMs_[3] = {0, 0, 0};        // what the loads answered
  uint64_t quietAt_ = 0;  // clock time after which no effect is heard any more
  bool silenced_ = false;
};

}  // namespace sound
