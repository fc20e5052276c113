// The SDL2 functions the sound uses, bound from libSDL2 when the first sound needs the
// device (platform/linux/late_library.h). SDL's own declarations give the types.
#pragma once
#include <SDL.h>

namespace platform::sdl {

struct Api {
  decltype(&::SDL_InitSubSystem) InitSubSystem;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem;
  decltype(&::SDL_OpenAudioDevice) OpenAudioDevice;
  decltype(&::SDL_PauseAudioDevice) PauseAudioDevice;
  decltype(&::SDL_CloseAudioDevice) CloseAudioDevice;
  decltype(&::SDL_GetAudioDeviceStatus) GetAudioDeviceStatus;
  decltype(&::SDL_LockAudioDevice) LockAudioDevice;
  decltype(&::SDL_UnlockAudioDevice) UnlockAudioDevice;
  decltype(&::SDL_RWFromConstMem) RWFromConstMem;
  decltype(&::SDL_LoadWAV_RW) LoadWAV_RW;
  decltype(&::SDL_FreeWAV) FreeWAV;
  decltype(&::SDL_BuildAudioCVT) BuildAudioCVT;
  decltype(&::SDL_ConvertAudio) ConvertAudio;
};

// The bound functions, or null when libSDL2 or one of them is missing (no sound then).
const Api* Sdl();

}  // namespace platform::sdl
