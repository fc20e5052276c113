// The sound component's device operations on real DirectSound 8 through COM. Handles are
// the interface pointers themselves; every result is handed back unchanged.
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <dsound.h>
#include <mmdeviceapi.h>

#include "platform/system/directsound.h"
#include "platform/win32/com_late.h"

namespace platform {
namespace {

template <typename T>
T* As(SoundHandle handle) {
  return reinterpret_cast<T*>(handle);
}

SoundResult R(HRESULT hr) { return static_cast<SoundResult>(hr); }

thread_local bool comApartmentStarted = false;
// The system's list of audio endpoints, held from the first device creation until the
// apartment ends. Every new device looks its endpoint up in this list; while one reference
// to the list lives, it is made once instead of once per device (Wine asks ALSA for its
// devices and their names each time the list is made anew), and holding it costs nothing
// while no device is open.
thread_local IMMDeviceEnumerator* keptDeviceList = nullptr;

void KeepDeviceListOpen() {
  IMMDeviceEnumerator*& kept = keptDeviceList;
  if (kept) return;
  void* out = nullptr;
  const CLSID clsid = {0xbcde0395, 0xe52f, 0x467c, {0x8e, 0x3d, 0xc4, 0x57, 0x92, 0x91, 0x69, 0x2e}};
  const IID iid = {0xa95664d2, 0x9614, 0x4f35, {0xa7, 0x46, 0xde, 0x8d, 0xb6, 0x36, 0x17, 0xe6}};
  if (SUCCEEDED(com::CreateInstance(clsid, iid, &out))) kept = static_cast<IMMDeviceEnumerator*>(out);
}

class Win32DirectSound : public DirectSoundApi {
 public:
  SoundResult CreateDevice(SoundHandle* device) override {
    InitializeComApartment();
    KeepDeviceListOpen();
    void* out = nullptr;
    HRESULT hr = com::CreateInstance(CLSID_DirectSound8, IID_IDirectSound8, &out);
    *device = FAILED(hr) ? 0 : reinterpret_cast<SoundHandle>(out);
    return R(hr);
  }

  SoundResult Initialize(SoundHandle device) override { return R(As<IDirectSound8>(device)->Initialize(nullptr)); }

  SoundResult SetCooperativeLevel(SoundHandle device, uintptr_t window, uint32_t level) override {
    return R(As<IDirectSound8>(device)->SetCooperativeLevel(reinterpret_cast<HWND>(window), level));
  }

  SoundResult CreateSoundBuffer(SoundHandle device, const SoundBufferDesc& desc, SoundHandle* buffer) override {
    DSBUFFERDESC d = {};
    d.dwSize = sizeof(DSBUFFERDESC);
    d.dwFlags = desc.flags;
    d.dwBufferBytes = desc.bufferBytes;
    // The caller's record holds the WAVEFORMATEX and all the extra bytes its last field
    // announces, so the device never reads past it.
    d.lpwfxFormat = desc.format ? reinterpret_cast<WAVEFORMATEX*>(const_cast<uint8_t*>(desc.format)) : nullptr;
    d.guid3DAlgorithm = GUID_NULL;
    IDirectSoundBuffer* out = nullptr;
    HRESULT hr = As<IDirectSound8>(device)->CreateSoundBuffer(&d, &out, nullptr);
    *buffer = FAILED(hr) ? 0 : reinterpret_cast<SoundHandle>(out);
    return R(hr);
  }

  SoundResult DuplicateSoundBuffer(SoundHandle device, SoundHandle original, SoundHandle* duplicate) override {
    IDirectSoundBuffer* out = nullptr;
    HRESULT hr = As<IDirectSound8>(device)->DuplicateSoundBuffer(As<IDirectSoundBuffer>(original), &out);
    *duplicate = FAILED(hr) ? 0 : reinterpret_cast<SoundHandle>(out);
    return R(hr);
  }

  SoundResult QueryBuffer8(SoundHandle buffer, SoundHandle* buffer8) override {
    void* out = nullptr;
    HRESULT hr = As<IUnknown>(buffer)->QueryInterface(IID_IDirectSoundBuffer8, &out);
    *buffer8 = FAILED(hr) ? 0 : reinterpret_cast<SoundHandle>(out);
    return R(hr);
  }

  SoundResult QueryListener(SoundHandle primary, SoundHandle* listener) override {
    void* out = nullptr;
    HRESULT hr = As<IUnknown>(primary)->QueryInterface(IID_IDirectSound3DListener, &out);
    *listener = FAILED(hr) ? 0 : reinterpret_cast<SoundHandle>(out);
    return R(hr);
  }

  uint32_t AddRef(SoundHandle object) override { return As<IUnknown>(object)->AddRef(); }
  uint32_t Release(SoundHandle object) override { return As<IUnknown>(object)->Release(); }

  SoundResult Lock(SoundHandle buffer, uint32_t offset, uint32_t bytes, SoundLockPart* first, SoundLockPart* second,
                   uint32_t flags) override {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    HRESULT hr = As<IDirectSoundBuffer8>(buffer)->Lock(offset, bytes, &p1, &n1, &p2, &n2, flags);
    if (FAILED(hr)) p1 = p2 = nullptr, n1 = n2 = 0;
    *first = SoundLockPart{static_cast<uint8_t*>(p1), n1};
    *second = SoundLockPart{static_cast<uint8_t*>(p2), n2};
    return R(hr);
  }

  SoundResult Unlock(SoundHandle buffer, const SoundLockPart& first, const SoundLockPart& second) override {
    return R(As<IDirectSoundBuffer8>(buffer)->Unlock(first.data, first.bytes, second.data, second.bytes));
  }

  SoundResult SetFrequency(SoundHandle buffer, uint32_t samplesPerSecond) override {
    return R(As<IDirectSoundBuffer8>(buffer)->SetFrequency(samplesPerSecond));
  }

  SoundResult SetCurrentPosition(SoundHandle buffer, uint32_t position) override {
    return R(As<IDirectSoundBuffer8>(buffer)->SetCurrentPosition(position));
  }

  SoundResult Play(SoundHandle buffer, uint32_t reserved, uint32_t priority, uint32_t flags) override {
    return R(As<IDirectSoundBuffer8>(buffer)->Play(reserved, priority, flags));
  }

  SoundResult SetListenerParameters(SoundHandle listener, const SoundListenerParams& params,
                                    uint32_t apply) override {
    static_assert(sizeof(DS3DLISTENER) == sizeof(SoundListenerParams), "DS3DLISTENER layout");
    DS3DLISTENER p;
    memcpy(&p, &params, sizeof p);
    return R(As<IDirectSound3DListener>(listener)->SetAllParameters(&p, apply));
  }
};

}  // namespace

DirectSoundApi& SystemDirectSound() {
  static Win32DirectSound api;
  return api;
}

void InitializeComApartment() {
  if (comApartmentStarted) return;
  // Only an apartment that started is ended again (a failed start is tried anew next time).
  comApartmentStarted = SUCCEEDED(com::Initialize(COINIT_APARTMENTTHREADED));
}

void UninitializeComApartment() {
  if (!comApartmentStarted) return;
  if (keptDeviceList) keptDeviceList->Release();
  keptDeviceList = nullptr;
  com::Uninitialize();
  comApartmentStarted = false;
}

}  // namespace platform
