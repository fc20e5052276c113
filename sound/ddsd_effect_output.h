// The effect output over the sound component TDDSD (sound/ddsd.h) and so over DirectSound
// (platform/system/directsound.h): what the Win32 backend plays effects with, and the headless
// backend over its recording device. Each opening is a fresh component started the way a
// form starts one, with every switch off: a failed device step is neither logged, raised
// nor fatal, only counted by the component and answered here as a failure.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/system/directsound.h"

namespace sound {

class TDDSD;
class TDDSDWaveData;

class DdsdEffectOutput : public platform::EffectOutput {
 public:
  explicit DdsdEffectOutput(platform::DirectSoundApi& api);
  ~DdsdEffectOutput() override;
  DdsdEffectOutput(const DdsdEffectOutput&) = delete;
  DdsdEffectOutput& operator=(const DdsdEffectOutput&) = delete;

  bool Open(uintptr_t owner) override;
  uint64_t Load(int channel, const std::u16string& path) override;
  bool Play(int channel) override;
  bool Close() override;

 private:
  platform::DirectSoundApi& api_;
  std::unique_ptr<TDDSD> DDSD1;
  std::vector<std::unique_ptr<TDDSDWaveData>> effects_;  // by channel; the creator frees them before DDSD1
};

// How long the sound in `wave` plays, rounded up to whole milliseconds. A format that
// names no rate of its own is given 5000 ms, so the device is never released under a
// sound whose end cannot be worked out.
uint64_t WaveLengthMs(const TDDSDWaveData& wave);

}  // namespace sound
