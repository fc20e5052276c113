// Wave data: loading a WAVE file into a secondary buffer of the component's device.
#include <algorithm>
#include <cstring>

#include "sound/ddsd.h"

namespace sound {

TDDSDGenWave::TDDSDGenWave(TDDSD& owner, const std::u16string& fileName, bool withFX)
    : owner_(owner), withFX_(withFX) {
  if (!owner_.Available()) return;
  try {
    LoadWAV(fileName);
  } catch (...) {
    // A report raised out of the load leaves no object behind, so its buffer goes too.
    if (buffer_) owner_.Api().Release(buffer_);
    buffer_ = 0;
    throw;
  }
}

TDDSDGenWave::~TDDSDGenWave() {
  try {
    Free();
  } catch (...) {
    // A report raised here has nowhere to go from a destructor.
  }
}

TDDSDWaveData::~TDDSDWaveData() = default;

void TDDSDGenWave::Free() {
  if (freed_) return;
  freed_ = true;
  if (!owner_.Available() || !buffer_) return;
  platform::SoundHandle buffer = buffer_;
  buffer_ = 0;
  // Only a failure code is reported; a count of references that duplicates still hold is not.
  platform::SoundResult rc = owner_.Api().Release(buffer);
  if (rc > 0x80000000u) owner_.CheckResult(rc, u"二次バッファの解放に失敗しました");
}

void TDDSDGenWave::LoadWAV(const std::u16string& fileName) {
  WaveFileContents wave;
  switch (ReadWaveFile(fileName, &wave)) {
    case WaveFileError::None:
      break;
    case WaveFileError::CannotOpen:
      return owner_.ReportMessage(fileName + u"が、見つかりません");
    case WaveFileError::NotWave:
      return owner_.ReportMessage(fileName + u"は、WAVEファイルではありません");
    case WaveFileError::NoFmtChunk:
      return owner_.ReportMessage(fileName + u"には、fmtチャンクが有りません");
    case WaveFileError::BadFmtChunk:
      return owner_.ReportMessage(fileName + u"のfmtチャンクが不正です");
    case WaveFileError::NoDataChunk:
      return owner_.ReportMessage(fileName + u"には、dataチャンクが有りません");
  }
  format_ = wave.format;

  platform::SoundBufferDesc desc;
  desc.flags = platform::kBufferCtrlVolume | platform::kBufferCtrlPan | platform::kBufferCtrlFrequency |
               (withFX_ ? platform::kBufferCtrlFX : 0) | (owner_.StickyFocus() ? platform::kBufferStickyFocus : 0);
  // The buffer holds the samples the file has: a "data" chunk that claims more bytes
  // than the file holds does not make the device allocate the difference.
  desc.bufferBytes = static_cast<uint32_t>(wave.samples.size());
  desc.format = reinterpret_cast<const uint8_t*>(wave.formatBlock.data());
  desc.formatBytes = wave.formatBlock.size();
  bufferBytes_ = desc.bufferBytes;

  platform::DirectSoundApi& api = owner_.Api();
  platform::SoundHandle created = 0;
  if (owner_.CheckResult(api.CreateSoundBuffer(owner_.DirectSound(), desc, &created),
                         u"サウンドバッファの作成に失敗しました") != 0 || !created)
    return;
  platform::SoundHandle buffer8 = 0;
  platform::SoundResult rc = api.QueryBuffer8(created, &buffer8);
  if (rc == 0) buffer_ = buffer8;
  try {
    owner_.CheckResult(rc, u"サウンドバッファのQueryInterfaceで失敗しました");
  } catch (...) {
    api.Release(created);
    throw;
  }
  api.Release(created);
  if (rc != 0) return;

  platform::SoundLockPart first, second;
  if (owner_.CheckResult(api.Lock(buffer_, 0, bufferBytes_, &first, &second, 0),
                         u"LoadWAV中に、サウンドバッファのロックが失敗しました") != 0)
    return;
  // Copy into the parts the lock gave, never more than each part holds or the file has.
  size_t copied = std::min<size_t>(first.bytes, wave.samples.size());
  if (first.data) std::memcpy(first.data, wave.samples.data(), copied);
  if (second.bytes != 0 && second.data) {
    size_t rest = std::min<size_t>(second.bytes, wave.samples.size() - copied);
    std::memcpy(second.data, wave.samples.data() + copied, rest);
  }
  if (owner_.CheckResult(api.Unlock(buffer_, first, second),
                         u"LoadWAV中に、サウンドバッファのアンロックが失敗しました") != 0)
    return;
  api.SetFrequency(buffer_, format_.samplesPerSec);
}

}  // namespace sound
