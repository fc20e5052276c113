// The shared SDL2 audio device (see sdl_mixer.h).
#include "platform/linux/sdl_mixer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/linux/sdl_api.h"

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

// SDL's audio stays initialised once it was (a re-initialisation looks for the sound
// drivers again at every effect); only the device is opened and closed.
bool g_audioReady = false;

bool Open() {
  // SDL is loaded with the first sound: a silent play never maps it.
  if (!g_audioReady) {
    if (!Sdl() || Sdl()->InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    g_audioReady = true;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kChannels;
  wanted.samples = 1024;
  wanted.callback = Callback;
  SDL_AudioSpec obtained{};
  // SDL converts to whatever the device takes.
  g_device = Sdl()->OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (!g_device) return false;
  Sdl()->PauseAudioDevice(g_device, 0);
  return true;
}

void Close() {
  if (!g_device) return;
  Sdl()->CloseAudioDevice(g_device);
  g_device = 0;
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

bool DeviceFailed() { return g_device && Sdl()->GetAudioDeviceStatus(g_device) == SDL_AUDIO_STOPPED; }

Lock::Lock() {
  if (g_device) Sdl()->LockAudioDevice(g_device);
}
Lock::~Lock() {
  if (g_device) Sdl()->UnlockAudioDevice(g_device);
}

}  // namespace platform::sdl
