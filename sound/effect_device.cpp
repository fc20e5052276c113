// The effect sounds with the device opened on demand and released when quiet.
#include "sound/effect_device.h"

#include <algorithm>

#include "platform/form.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "sound/ddsd.h"

namespace sound {
namespace {

const char16_t* const kEffectFiles[3] = {u"Shutugen.wav", u"Seikai.wav", u"Shometu2.wav"};

// A format that names no rate of its own is given this length, so the device is never
// released under a sound whose end cannot be worked out.
constexpr uint64_t kUnknownLengthMs = 5000;

}  // namespace

EffectDevice::EffectDevice(platform::Form& form, std::u16string exeFolder)
    : form_(form), exeFolder_(std::move(exeFolder)) {
  releaseTimer_ = form_.AddTimer();
  releaseTimer_->OnTimer = [this] { ReleaseWhenQuiet(); };
}

EffectDevice::~EffectDevice() {
  try {
    Release();
  } catch (...) {
    // A report raised while releasing has nowhere to go from a destructor.
  }
}

void EffectDevice::OpenDevice() {
  DDSD1 = std::make_unique<TDDSD>([this] { return form_.NativeHandle(); });
  // No switch: a failed step is neither logged, raised nor fatal; it is counted by the
  // component and answered below.
  DDSD1->SetDebugOption({});
  DDSD1->InitDevice();
  if (!DDSD1->Available() || DDSD1->FailedResults() != 0) Silence();
}

void EffectDevice::Silence() {
  silenced_ = true;
  Release();
}

// Each effect is loaded and bound when it is first asked for on this opening: the sound
// asked for waits for its own file only.
void EffectDevice::LoadEffect(int channel) {
  if (loaded_[channel]) return;
  loaded_[channel] = true;
  effects_[channel] =
      std::make_unique<TDDSDWaveData>(*DDSD1, exeFolder_ + u"PomuranScrData\\" + kEffectFiles[channel], false);
  DDSD1->Channel(channel)->setWaveData(effects_[channel].get());
}

void EffectDevice::Play(int channel) {
  if (silenced_ || channel < 0 || channel > 2) return;
  if (!DDSD1) OpenDevice();
  if (!DDSD1) return;
  LoadEffect(channel);
  if (DDSD1->FailedResults() != 0) return Silence();
  TDDSDChannel* c = DDSD1->Channel(channel);
  if (!c->Play()) return Silence();
  const uint64_t now = platform::ClockMilliseconds();
  const uint64_t length = c->Buffer() ? EffectLengthMs(channel) : 0;
  quietAt_ = std::max(quietAt_, now + length + kQuietMs);
  releaseTimer_->SetInterval(static_cast<int>(quietAt_ - now));
  releaseTimer_->SetEnabled(true);
}

void EffectDevice::ReleaseWhenQuiet() {
  const uint64_t now = platform::ClockMilliseconds();
  if (now < quietAt_) {
    releaseTimer_->SetInterval(static_cast<int>(quietAt_ - now));
    return;
  }
  Release();
}

void EffectDevice::Release() {
  releaseTimer_->SetEnabled(false);
  quietAt_ = 0;
  // The wave data goes first, in the order appear, row done, clearing; DDSD1 follows and
  // releases its channels, primary buffer and device.
  for (auto& effect : effects_) effect.reset();
  for (bool& loaded : loaded_) loaded = false;
  std::unique_ptr<TDDSD> device = std::move(DDSD1);
  if (!device) return;
  device->Shutdown();
  // A release that leaves references behind may leave the device running: no more openings.
  if (device->FailedResults() != 0) silenced_ = true;
}

uint64_t EffectDevice::EffectLengthMs(int channel) const {
  if (channel < 0 || channel > 2 || !effects_[channel]) return kUnknownLengthMs;
  const WaveFormatRecord& format = effects_[channel]->Format();
  uint64_t bytesPerSecond = format.avgBytesPerSec;
  if (bytesPerSecond == 0) bytesPerSecond = uint64_t(format.blockAlign) * format.samplesPerSec;
  if (bytesPerSecond == 0) return kUnknownLengthMs;
  return (uint64_t(effects_[channel]->BufferBytes()) * 1000 + bytesPerSecond - 1) / bytesPerSecond;
}

}  // namespace sound
