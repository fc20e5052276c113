// The one SDL2 audio device of the Linux backend, shared by the effects and the music: it
// is opened when the first of them needs it and closed when the last lets go, so nothing
// holds the sound server while the play is silent. SDL picks the desktop's sound system
// (PulseAudio, PipeWire, ALSA); no device, or one that fails, leaves the play silent.
#pragma once

namespace platform::sdl {

// What plays into the device. Mix runs on SDL's audio thread, inside the mixer's lock:
// it adds `frames` frames of stereo float samples at kRate to `out`.
class Source {
 public:
  virtual ~Source() = default;
  virtual void Mix(float* out, int frames) = 0;
};

constexpr int kRate = 44100;
constexpr int kChannels = 2;

// Adds `source` to the device, opening the device when it is the first; false when no
// device can be opened (the source is then not added).
bool Claim(Source& source);
// Takes `source` out; the device closes when none is left.
void Release(Source& source);
// Whether the open device stopped working (a sound server that went away).
bool DeviceFailed();

// Holds the audio thread out while a source's state changes.
class Lock {
 public:
  Lock();
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
};

}  // namespace platform::sdl
