// Reader of RIFF WAVE files for the sound component's wave data. It walks the chunks the
// way the multimedia file functions do: find the RIFF chunk of form "WAVE", find its
// "fmt " chunk, then find the "data" chunk behind it (other chunks in between are
// skipped; a "data" chunk before "fmt " is not found). Every length is checked against
// the file before it is trusted, and nothing is written past a record.
#pragma once
#include <cstdint>
#include <string>

namespace sound {

// The start of a "fmt " chunk, in the WAVEFORMATEX layout (18 bytes on disk).
struct WaveFormatRecord {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;  // size of the extra format bytes; 0 for a 16-byte chunk
};
constexpr uint32_t kWaveFormatRecordBytes = 18;

enum class WaveFileError {
  None,
  CannotOpen,   // the file cannot be opened
  NotWave,      // no RIFF chunk of form "WAVE"
  NoFmtChunk,   // no "fmt " chunk in it
  BadFmtChunk,  // the "fmt " chunk is shorter on disk than its stated size
  NoDataChunk,  // no "data" chunk behind the "fmt " chunk
};

struct WaveFileContents {
  WaveFormatRecord format;  // the first 18 bytes of the "fmt " chunk; missing bytes stay 0
  // The format as the device is given it: the whole "fmt " chunk, at least 18 bytes and
  // long enough for the extra bytes that `format.extraSize` announces (zero-filled where
  // the chunk ends earlier), so a reader of the record never runs past it.
  std::string formatBlock;
  uint32_t fmtChunkSize = 0;     // as stated in the file
  uint32_t dataChunkOffset = 0;  // file offset of the first sample byte
  uint32_t dataChunkSize = 0;    // as stated in the file
  std::string samples;           // the data chunk's bytes that the file holds (at most dataChunkSize)
};

// Reads a WAVE file from memory. On an error `out` holds what was read before it.
WaveFileError ParseWave(const std::string& file, WaveFileContents* out);
// Reads a WAVE file from disk (platform/system/files.h).
WaveFileError ReadWaveFile(const std::u16string& path, WaveFileContents* out);

}  // namespace sound
