// Contract page of platform/backend.h, part 10 (optional): the Windows-style sound devices.
// The DirectSound device operations the sound component uses, as one small interface of
// our own. Interfaces of the device (device object, buffers, listener) are opaque handles;
// 0 is "none". Every operation answers the device's 32-bit result code (0 = success) or,
// for reference counting, the remaining count. The Win32 backend calls DirectSound 8
// through COM; the headless backend is a recording fake (platform/headless/directsound_fake.h).
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

using SoundHandle = uintptr_t;  // an interface pointer of the device; 0 = none
using SoundResult = uint32_t;   // HRESULT as an unsigned number; 0 = success

// Flags of a buffer description, as DirectSound numbers them.
constexpr uint32_t kBufferPrimary = 0x1;
constexpr uint32_t kBufferCtrl3D = 0x10;
constexpr uint32_t kBufferCtrlFrequency = 0x20;
constexpr uint32_t kBufferCtrlPan = 0x40;
constexpr uint32_t kBufferCtrlVolume = 0x80;
constexpr uint32_t kBufferCtrlFX = 0x200;
constexpr uint32_t kBufferStickyFocus = 0x4000;

constexpr uint32_t kCooperativePriority = 2;  // DSSCL_PRIORITY
constexpr uint32_t kApplyImmediate = 0;       // DS3D_IMMEDIATE

// A buffer description (DSBUFFERDESC without its size field, which the backend fills:
// 36 bytes in the 32-bit build). The 3D algorithm is always the null one.
struct SoundBufferDesc {
  uint32_t flags = 0;
  uint32_t bufferBytes = 0;
  // The wave format record (WAVEFORMATEX layout, followed by its extra bytes), or null.
  const uint8_t* format = nullptr;
  size_t formatBytes = 0;
};

struct SoundVector {
  float x = 0, y = 0, z = 0;
};

// DS3DBUFFER, field for field (64 bytes).
struct SoundBuffer3DParams {
  uint32_t size = 64;
  SoundVector position;
  SoundVector velocity;
  uint32_t insideConeAngle = 0;
  uint32_t outsideConeAngle = 0;
  SoundVector coneOrientation;
  int32_t coneOutsideVolume = 0;
  float minDistance = 0;
  float maxDistance = 0;
  uint32_t mode = 0;
};
static_assert(sizeof(SoundBuffer3DParams) == 64, "DS3DBUFFER layout");

// DS3DLISTENER, field for field (64 bytes).
struct SoundListenerParams {
  uint32_t size = 64;
  SoundVector position;
  SoundVector velocity;
  SoundVector orientFront;
  SoundVector orientTop;
  float distanceFactor = 0;
  float rolloffFactor = 0;
  float dopplerFactor = 0;
};
static_assert(sizeof(SoundListenerParams) == 64, "DS3DLISTENER layout");

// One writable part of a locked buffer.
struct SoundLockPart {
  uint8_t* data = nullptr;
  uint32_t bytes = 0;
};

class DirectSoundApi {
 public:
  virtual ~DirectSoundApi() = default;

  // CoCreateInstance of CLSID_DirectSound8 (in-process server, IID_IDirectSound8).
  virtual SoundResult CreateDevice(SoundHandle* device) = 0;
  // IDirectSound8::Initialize with no device identifier: the default playback device.
  virtual SoundResult Initialize(SoundHandle device) = 0;
  // IDirectSound8::SetCooperativeLevel for the owner's window handle.
  virtual SoundResult SetCooperativeLevel(SoundHandle device, uintptr_t window, uint32_t level) = 0;
  // IDirectSound8::CreateSoundBuffer (no outer object); answers an IDirectSoundBuffer.
  virtual SoundResult CreateSoundBuffer(SoundHandle device, const SoundBufferDesc& desc, SoundHandle* buffer) = 0;
  // IDirectSound8::DuplicateSoundBuffer; the duplicate shares the original's samples.
  virtual SoundResult DuplicateSoundBuffer(SoundHandle device, SoundHandle original, SoundHandle* duplicate) = 0;
  // QueryInterface for IID_IDirectSoundBuffer8 on a buffer.
  virtual SoundResult QueryBuffer8(SoundHandle buffer, SoundHandle* buffer8) = 0;
  // QueryInterface for IID_IDirectSound3DListener on the primary buffer.
  virtual SoundResult QueryListener(SoundHandle primary, SoundHandle* listener) = 0;
  // IUnknown::AddRef and Release of any handle; both answer the remaining count.
  virtual uint32_t AddRef(SoundHandle object) = 0;
  virtual uint32_t Release(SoundHandle object) = 0;
  // IDirectSoundBuffer::Lock / Unlock; the lock yields one or two writable parts.
  virtual SoundResult Lock(SoundHandle buffer, uint32_t offset, uint32_t bytes, SoundLockPart* first,
                           SoundLockPart* second, uint32_t flags) = 0;
  virtual SoundResult Unlock(SoundHandle buffer, const SoundLockPart& first, const SoundLockPart& second) = 0;
  // IDirectSoundBuffer::SetFrequency, SetCurrentPosition and Play.
  virtual SoundResult SetFrequency(SoundHandle buffer, uint32_t samplesPerSecond) = 0;
  virtual SoundResult SetCurrentPosition(SoundHandle buffer, uint32_t position) = 0;
  virtual SoundResult Play(SoundHandle buffer, uint32_t reserved, uint32_t priority, uint32_t flags) = 0;
  // IDirectSound3DListener::SetAllParameters.
  virtual SoundResult SetListenerParameters(SoundHandle listener, const SoundListenerParams& params,
                                            uint32_t apply) = 0;
};

// The device operations of this process: real DirectSound on Windows, the recording
// fake in the headless build.
DirectSoundApi& SystemDirectSound();

// COM for the thread that makes the sound device: a single-threaded apartment
// (CoInitializeEx, result ignored), started by the first device creation and not before,
// so a screen that plays no effect never pays for COM, and torn down once when the program
// ends (CoUninitialize). Starting it again on a thread where it runs does nothing; ending
// it where it was never started does nothing.
void InitializeComApartment();
void UninitializeComApartment();

// Held by a program entry for its whole run: ends the apartment when the run ends, if a
// device creation started it.
struct ComApartmentUntilExit {
  ComApartmentUntilExit() = default;
  ~ComApartmentUntilExit() { UninitializeComApartment(); }
  ComApartmentUntilExit(const ComApartmentUntilExit&) = delete;
  ComApartmentUntilExit& operator=(const ComApartmentUntilExit&) = delete;
};

}  // namespace platform
