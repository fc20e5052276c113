// The RIFF WAVE reader, and the load of its result into a buffer of the (recording)
// sound device. Input: the file's bytes. Its size picks how the device splits the buffer
// lock, so both the one-part and the two-part copy run.
#include <string>

#include "fuzz_support.h"
#include "platform/system/files.h"
#include "platform/headless/directsound_fake.h"
#include "sound/ddsd.h"
#include "sound/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = fuzzing::Bytes(data, size);
  sound::WaveFileContents wave;
  const sound::WaveFileError error = sound::ParseWave(file, &wave);
  if (error == sound::WaveFileError::None) {
    FUZZ_CHECK(wave.samples.size() <= wave.dataChunkSize);
    FUZZ_CHECK(uint64_t(wave.dataChunkOffset) + wave.samples.size() <= file.size());
    FUZZ_CHECK(file.compare(wave.dataChunkOffset, wave.samples.size(), wave.samples) == 0);
    FUZZ_CHECK(wave.formatBlock.size() >= sound::kWaveFormatRecordBytes + wave.format.extraSize);
    FUZZ_CHECK(wave.formatBlock.size() >= wave.fmtChunkSize);
  }

  platform::headless::ResetFakeSound();
  platform::headless::FakeSound().lockSplit = static_cast<uint32_t>(size % 7);
  const std::u16string path = fuzzing::ScratchFolder() + u"\\effect.wav";
  FUZZ_CHECK(platform::WriteFileBytes(path, file));
  {
    // No debug options: file errors are dropped, as far as this program is concerned.
    sound::TDDSD ddsd([] { return uintptr_t(0x1234); });
    FUZZ_CHECK(ddsd.InitDevice());
    sound::TDDSDWaveData waveData(ddsd, path, false);
    if (error != sound::WaveFileError::None) {
      FUZZ_CHECK(!waveData.Buffer());
    } else {
      FUZZ_CHECK(waveData.Buffer());
      FUZZ_CHECK(waveData.BufferBytes() == wave.samples.size());
      const auto* buffer = platform::headless::FakeSound().Find(waveData.Buffer());
      FUZZ_CHECK(buffer && buffer->samples && *buffer->samples == wave.samples);
      FUZZ_CHECK(buffer->format == wave.formatBlock);
    }
  }
  sound::DDSDProcess() = sound::DDSDProcessState();
  return 0;
}
