// The effect output over the sound component. See sound/ddsd_effect_output.h.
#include "sound/ddsd_effect_output.h"

#include "sound/ddsd.h"

namespace sound {
namespace {

constexpr uint64_t kUnknownLengthMs = 5000;

}  // namespace

uint64_t WaveLengthMs(const TDDSDWaveData& wave) {
  const WaveFormatRecord& format = wave.Format();
  uint64_t bytesPerSecond = format.avgBytesPerSec;
  if (bytesPerSecond == 0) bytesPerSecond = uint64_t(format.blockAlign) * format.samplesPerSec;
  if (bytesPerSecond == 0) return kUnknownLengthMs;
  return (uint64_t(wave.BufferBytes()) * 1000 + bytesPerSecond - 1) / bytesPerSecond;
}

DdsdEffectOutput::DdsdEffectOutput(platform::DirectSoundApi& api) : api_(api) {}

DdsdEffectOutput::~DdsdEffectOutput() {
  try {
    Close();
  } catch (...) {
    // A report raised while releasing has nowhere to go from a destructor.
  }
}

bool DdsdEffectOutput::Open(uintptr_t owner) {
  if (DDSD1) Close();
  DDSD1 = std::make_unique<TDDSD>([owner] { return owner; }, api_);
  // No switch: a failed step is neither logged, raised nor fatal; it is counted by the
  // component and answered here.
  DDSD1->SetDebugOption({});
  DDSD1->InitDevice();
  effects_.resize(DDSD1->ChannelCount());
  return DDSD1->Available() && DDSD1->FailedResults() == 0;
}

uint64_t DdsdEffectOutput::Load(int channel, const std::u16string& path) {
  if (!DDSD1) return kDeviceFailed;
  if (channel < 0 || static_cast<size_t>(channel) >= effects_.size()) return 0;
  effects_[channel] = std::make_unique<TDDSDWaveData>(*DDSD1, path, false);
  TDDSDChannel* c = DDSD1->Channel(channel);
  c->setWaveData(effects_[channel].get());
  if (DDSD1->FailedResults() != 0) return kDeviceFailed;
  // A file that could not be loaded leaves the channel empty: it plays nothing, for no time.
  return c->Buffer() ? WaveLengthMs(*effects_[channel]) : 0;
}

bool DdsdEffectOutput::Play(int channel) {
  if (!DDSD1) return false;
  if (channel < 0 || static_cast<size_t>(channel) >= effects_.size()) return true;
  return DDSD1->Channel(channel)->Play();
}

bool DdsdEffectOutput::Close() {
  // The wave data goes first, in channel order (appear, row done, clearing); DDSD1
  // follows and releases its channels, primary buffer and device.
  for (auto& effect : effects_) effect.reset();
  effects_.clear();
  std::unique_ptr<TDDSD> device = std::move(DDSD1);
  if (!device) return true;
  device->Shutdown();
  // A release that leaves references behind may leave the device running.
  return device->FailedResults() == 0;
}

}  // namespace sound
