// The effect and music outputs of the backends that offer DirectSound and MCI: Win32 with
// the system's devices, and the headless build with its recording fakes behind the same
// primitives (platform/system/directsound.h, platform/system/mci.h). They are defined here, above the
// platform layer, because both outputs are built on the sound component and command
// strings of this folder; a backend without those primitives (a browser) defines the two
// functions itself and leaves this file out of its build.
#include "platform/backend.h"
#include "platform/system/directsound.h"
#include "sound/ddsd_effect_output.h"
#include "sound/mci_music_output.h"

namespace platform {

std::unique_ptr<EffectOutput> CreateEffectOutput() {
  return std::make_unique<sound::DdsdEffectOutput>(SystemDirectSound());
}

MusicOutput& Music() {
  static sound::MciMusicOutput output;
  return output;
}

}  // namespace platform
