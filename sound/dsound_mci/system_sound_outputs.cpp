// The effect and music outputs of the backends that offer DirectSound and MCI (part 10 of
// platform/backend.h): Win32 with the system's devices, and the headless backend with its
// recording fakes behind the same primitives (platform/system/directsound.h,
// platform/system/mci.h). It is not part of the core: those backends' CMake files link it,
// and a backend without the primitives (a browser, an X11 desktop) defines the two
// functions itself. It lives here because both outputs are built on the sound component
// and the MCI music output of sound/.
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
