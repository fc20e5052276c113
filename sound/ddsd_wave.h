// Wave data of the sound component: a short sound read once from a RIFF WAVE file into a
// secondary buffer of the component's device. Channels play duplicates of it. The
// creator owns the object and must free it before the component. Include sound/ddsd.h.
#pragma once
#include <cstdint>
#include <string>

#include "platform/system/directsound.h"
#include "sound/wave_file.h"

namespace sound {

class TDDSD;

class TDDSDGenWave {
 public:
  // Loads the file (`LoadWAV`) when the component is available; always yields an object,
  // which holds no buffer when the file could not be loaded. File errors are reported
  // with ReportMessage, device failures with CheckResult (sound/ddsd.h).
  TDDSDGenWave(TDDSD& owner, const std::u16string& fileName, bool withFX);
  // Releases the buffer (see Free); failures cannot leave a destructor and are dropped.
  virtual ~TDDSDGenWave();
  TDDSDGenWave(const TDDSDGenWave&) = delete;
  TDDSDGenWave& operator=(const TDDSDGenWave&) = delete;

  // Releases the buffer if the component is available, reporting a release answer above
  // 0x80000000 through CheckResult. Runs once; the destructor runs it if nobody did.
  void Free();

  platform::SoundHandle Buffer() const { return buffer_; }
  const WaveFormatRecord& Format() const { return format_; }
  uint32_t BufferBytes() const { return bufferBytes_; }
  bool WithFX() const { return withFX_; }
  TDDSD& Owner() const { return owner_; }

 private:
  void LoadWAV(const std::u16string& fileName);

  TDDSD& owner_;
  bool withFX_;
  platform::SoundHandle buffer_ = 0;
  WaveFormatRecord format_;
  uint32_t bufferBytes_ = 0;
  bool freed_ = false;
};

// The kind of wave data the screen creates.
class TDDSDWaveData : public TDDSDGenWave {
 public:
  using TDDSDGenWave::TDDSDGenWave;
  ~TDDSDWaveData() override;
};

}  // namespace sound
