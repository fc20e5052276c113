// libSDL2 bound on first use (see sdl_api.h).
#include "platform/linux/sdl_api.h"

#include "platform/linux/late_library.h"

namespace platform::sdl {

// The first call loads the library and fills one static table. Later calls return the same
// pointer, or null again without another attempt, so a failure lasts until the process ends.
const Api* Sdl() {
  static late::Library library{"libSDL2-2.0.so.0", "libSDL2.so"};
  static Api api{};
  static bool bound = false;
  static bool tried = false;
  if (tried) return bound ? &api : nullptr;
  tried = true;
  // The chain stops at the first name that is missing, leaving the later entries null. The
  // half-filled table is never handed out, because bound is then false, so callers need to test
  // only the returned pointer.
  bound = library.Open() && library.Bind(api.InitSubSystem, "SDL_InitSubSystem") &&
          library.Bind(api.QuitSubSystem, "SDL_QuitSubSystem") &&
          library.Bind(api.OpenAudioDevice, "SDL_OpenAudioDevice") &&
          library.Bind(api.PauseAudioDevice, "SDL_PauseAudioDevice") &&
          library.Bind(api.CloseAudioDevice, "SDL_CloseAudioDevice") &&
          library.Bind(api.GetAudioDeviceStatus, "SDL_GetAudioDeviceStatus") &&
          library.Bind(api.LockAudioDevice, "SDL_LockAudioDevice") &&
          library.Bind(api.UnlockAudioDevice, "SDL_UnlockAudioDevice") &&
          library.Bind(api.RWFromConstMem, "SDL_RWFromConstMem") && library.Bind(api.LoadWAV_RW, "SDL_LoadWAV_RW") &&
          library.Bind(api.FreeWAV, "SDL_FreeWAV") && library.Bind(api.BuildAudioCVT, "SDL_BuildAudioCVT") &&
          library.Bind(api.ConvertAudio, "SDL_ConvertAudio");
  return bound ? &api : nullptr;
}

}  // namespace platform::sdl
