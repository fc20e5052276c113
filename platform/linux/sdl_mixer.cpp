// The shared SDL2 audio device (see sdl_mixer.h).
#include "platform/linux/sdl_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::sdl {
namespace {

SDL_AudioDeviceID g_device = 0;
std::vector<Source*> g_sources;

void Callback(void*, Uint8* stream, int length) {
  std::memset(stream, 0, static_cast<size_t>(length));
  float* out = reinterpret_cast<float*>(stream);
  const int frames = length / static_cast<int>(sizeof(float) * kChannels);
  for (Source* source : g_sources) source->Mix(out, frames);
  for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

bool Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = kRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kChannels;
  wanted.samples = 1024;
  wanted.callback = Callback;
  SDL_AudioSpec obtained{};
  // SDL converts to whatever the device takes.
  g_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (!g_device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void Close() {
  if (!g_device) return;
  SDL_CloseAudioDevice(g_device);
  g_device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

bool Claim(Source& source) {
  if (std::find(g_sources.begin(), g_sources.end(), &source) != g_sources.end()) return true;
  if (!g_device && !Open()) return false;
  Lock lock;
  g_sources.push_back(&source);
  return true;
}

void Release(Source& source) {
  {
    Lock lock;
    auto found = std::find(g_sources.begin(), g_sources.end(), &source);
    if (found == g_sources.end()) return;
    g_sources.erase(found);
  }
  if (g_sources.empty()) Close();
}

bool DeviceFailed() { return g_device && SDL_GetAudioDeviceStatus(g_device) == SDL_AUDIO_STOPPED; }

Lock::Lock() {
  if (g_device) SDL_LockAudioDevice(g_device);
}
Lock::~Lock() {
  if (g_device) SDL_UnlockAudioDevice(g_device);
}

}  // namespace platform::sdl
