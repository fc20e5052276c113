// The effect sounds with the device opened on demand and released when quiet.
#include "sound/effect_device.h"

#include <algorithm>

#include "platform/system/paths.h"
#include "platform/forms/form.h"
#include "platform/system/system.h"
#include "platform/timing/timer.h"

namespace sound {
namespace {

const char16_t* const kEffectFiles[3] = {u"Shutugen.wav", u"Seikai.wav", u"Shometu2.wav"};

}  // namespace

EffectDevice::EffectDevice(platform::Form& form, std::u16string exeFolder)
    : EffectDevice(form, std::move(exeFolder), platform::CreateEffectOutput()) {}

EffectDevice::EffectDevice(platform::Form& form, std::u16string exeFolder,
                           std::unique_ptr<platform::EffectOutput> output)
    : form_(form), exeFolder_(std::move(exeFolder)), output_(std::move(output)) {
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
  // A failed opening is closed like any other, so what it did open is released.
  open_ = true;
  if (!output_->Open(form_.NativeHandle())) Silence();
}

void EffectDevice::Silence() {
  silenced_ = true;
  Release();
}

void EffectDevice::Play(int channel) {
  if (silenced_ || channel < 0 || channel > 2) return;
  if (!open_) OpenDevice();
  if (!open_) return;
  // Each effect is loaded when it is first asked for on this opening: the sound asked for
  // waits for its own file only.
  if (!loaded_[channel]) {
    loaded_[channel] = true;
    lengthMs_[channel] = output_->Load(channel, platform::JoinPath(exeFolder_, std::u16string(u"PomuranScrData\\") + kEffectFiles[channel]));
    if (lengthMs_[channel] == platform::EffectOutput::kDeviceFailed) return Silence();
  }
  if (!output_->Play(channel)) return Silence();
  const uint64_t now = platform::ClockMilliseconds();
  quietAt_ = std::max(quietAt_, now + lengthMs_[channel] + kQuietMs);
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
  for (bool& loaded : loaded_) loaded = false;
  if (!open_) return;
  open_ = false;
  // A release that leaves the device holding on may leave it running: no more openings.
  if (!output_->Close()) silenced_ = true;
}

}  // namespace sound
