// The recording DirectSound device of the headless build. It keeps every interface it
// hands out as an object with a reference count, records each call as one line (in
// order, with its arguments and answer), holds the samples written into buffers, and can
// be told to fail any operation with a given result code. Tests reset it in their set-up.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/directsound.h"

namespace platform::headless {

class FakeDirectSound : public DirectSoundApi {
 public:
  enum class Kind { Device, Buffer, Listener };
  struct Object {
    Kind kind = Kind::Device;
    uint32_t refs = 1;
    uint32_t flags = 0;                    // buffers: the description's flags
    std::string format;                    // buffers: the wave format bytes given
    std::shared_ptr<std::string> samples;  // buffers: sample memory, shared by duplicates
    uint32_t frequency = 0;
    uint32_t position = 0;
    int plays = 0;                         // number of Play calls
    SoundListenerParams listener;          // listeners: the parameters last set
  };

  // One line per call, e.g. "CreateSoundBuffer 1 flags=0x40E0 bytes=4 format=18 -> 2";
  // a failed call ends in "-> error 88780078".
  std::vector<std::string> calls;
  // Operation name (the first word of its line) -> result code it answers from now on.
  // A failing "Release" still drops the reference and answers the code in place of the
  // remaining count, as a device that reports a stale count would.
  std::map<std::string, SoundResult> failures;
  // When non-zero, Lock yields two parts and the first is this many bytes long.
  uint32_t lockSplit = 0;
  // Releases of handles that had no reference left or never existed.
  int badReleases = 0;

  // The operation names of `calls`, in order.
  std::vector<std::string> Names() const;
  // The object behind a handle, or null when it was never handed out.
  const Object* Find(SoundHandle handle) const;
  // Handles whose reference count is above 0.
  int LiveObjects() const;
  // A handle of `kind` that is still referenced, in creation order: the n-th one (0-based).
  SoundHandle Live(Kind kind, int n = 0) const;

  SoundResult CreateDevice(SoundHandle* device) override;
  SoundResult Initialize(SoundHandle device) override;
  SoundResult SetCooperativeLevel(SoundHandle device, uintptr_t window, uint32_t level) override;
  SoundResult CreateSoundBuffer(SoundHandle device, const SoundBufferDesc& desc, SoundHandle* buffer) override;
  SoundResult DuplicateSoundBuffer(SoundHandle device, SoundHandle original, SoundHandle* duplicate) override;
  SoundResult QueryBuffer8(SoundHandle buffer, SoundHandle* buffer8) override;
  SoundResult QueryListener(SoundHandle primary, SoundHandle* listener) override;
  uint32_t AddRef(SoundHandle object) override;
  uint32_t Release(SoundHandle object) override;
  SoundResult Lock(SoundHandle buffer, uint32_t offset, uint32_t bytes, SoundLockPart* first, SoundLockPart* second,
                   uint32_t flags) override;
  SoundResult Unlock(SoundHandle buffer, const SoundLockPart& first, const SoundLockPart& second) override;
  SoundResult SetFrequency(SoundHandle buffer, uint32_t samplesPerSecond) override;
  SoundResult SetCurrentPosition(SoundHandle buffer, uint32_t position) override;
  SoundResult Play(SoundHandle buffer, uint32_t reserved, uint32_t priority, uint32_t flags) override;
  SoundResult SetListenerParameters(SoundHandle listener, const SoundListenerParams& params, uint32_t apply) override;

 private:
  SoundResult Answer(const std::string& name, std::string line, SoundHandle made = 0, SoundHandle* out = nullptr,
                     bool fresh = true);
  Object* Get(SoundHandle handle, Kind kind);
  SoundHandle Make(Object object);

  std::map<SoundHandle, Object> objects_;
  SoundHandle next_ = 1;
};

// The fake device that SystemDirectSound() answers in the headless build.
FakeDirectSound& FakeSound();
void ResetFakeSound();

// Result codes the fake answers for calls it cannot carry out.
constexpr SoundResult kFakeInvalidParam = 0x80070057;  // E_INVALIDARG / DSERR_INVALIDPARAM
constexpr SoundResult kFakeInvalidCall = 0x88780032;   // DSERR_INVALIDCALL

}  // namespace platform::headless
