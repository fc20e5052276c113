// Channels and 3D parameter holders of the sound component.
#include "sound/ddsd.h"

namespace sound {

TDDSDParams3D::TDDSDParams3D(TDDSDChannel& channel) : channel_(channel) {
  Params.size = 64;
  Params.insideConeAngle = 360;
  Params.outsideConeAngle = 360;
  Params.coneOrientation = {0, 0, 1.0f};
  Params.coneOutsideVolume = 0;
  Params.minDistance = 5.0f;
  Params.maxDistance = 100.0f;
  Params.mode = 0;  // DS3DMODE_NORMAL
}

TDDSDListener::TDDSDListener(TDDSD& owner) : owner_(owner) {
  Params.size = 64;
  Params.orientFront = {0, 0, 1.0f};
  Params.orientTop = {0, 1.0f, 0};
  Params.distanceFactor = 1.0f;
  Params.rolloffFactor = 1.0f;
  Params.dopplerFactor = 1.0f;
  if (owner_.Listener3D()) {
    owner_.CheckResult(owner_.Api().SetListenerParameters(owner_.Listener3D(), Params, platform::kApplyImmediate),
                       u"Listenerに指定されたパラメータが不適切です");
  }
}

TDDSDChannel::TDDSDChannel(TDDSD& owner) : owner_(owner), params3D_(std::make_unique<TDDSDParams3D>(*this)) {}

TDDSDChannel::~TDDSDChannel() { ReleaseBuffers(); }

void TDDSDChannel::ReleaseBuffers() {
  platform::DirectSoundApi& api = owner_.Api();
  if (buffer3D_) api.Release(buffer3D_);
  if (buffer_) api.Release(buffer_);
  buffer3D_ = 0;
  buffer_ = 0;
}

void TDDSDChannel::setWaveData(TDDSDGenWave* waveData) {
  if (!owner_.Available()) return;
  ReleaseBuffers();
  if (!waveData) {
    waveData_ = nullptr;
    return;
  }
  platform::DirectSoundApi& api = owner_.Api();
  const platform::SoundHandle source = waveData->Buffer();
  // Wave data without a buffer failed to load and has been reported already; duplicating
  // nothing would only fail again (and end the process under the halt switch), so the
  // channel stays empty and the rest of the sounds go on.
  if (source) {
    if (waveData->WithFX()) {
      api.AddRef(source);
      buffer_ = source;
    } else {
      platform::SoundHandle duplicate = 0;
      owner_.CheckResult(api.DuplicateSoundBuffer(owner_.DirectSound(), source, &duplicate),
                         u"setWaveData サウンドバッファの複製に失敗しました");
      if (duplicate) {
        platform::SoundHandle buffer8 = 0;
        // Release the duplicate even when the report below leaves by an exception.
        struct ReleaseOnExit {
          platform::DirectSoundApi& api;
          platform::SoundHandle handle;
          ~ReleaseOnExit() { api.Release(handle); }
        } releaseDuplicate{api, duplicate};
        platform::SoundResult rc = api.QueryBuffer8(duplicate, &buffer8);
        if (rc == 0) buffer_ = buffer8;
        owner_.CheckResult(rc, u"setWaveData QueryInterfaceに失敗しました");
      }
    }
  }
  is3D_ = false;
  waveData_ = waveData;
}

bool TDDSDChannel::Play() {
  if (!buffer_) return true;
  platform::DirectSoundApi& api = owner_.Api();
  const bool rewound = api.SetCurrentPosition(buffer_, 0) == 0;
  const bool playing = api.Play(buffer_, 0, 0, 0) == 0;
  return rewound && playing;
}

}  // namespace sound
