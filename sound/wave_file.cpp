// RIFF WAVE chunk walking. A chunk is an 8-byte header (four-character code, 32-bit
// little-endian size) followed by its data, padded to an even length. RIFF and LIST
// chunks begin their data with a four-character form type.
#include "sound/wave_file.h"

#include <algorithm>

#include <new>

#include "platform/system/files.h"

namespace sound {
namespace {

uint32_t Le32(const std::string& s, uint64_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + at;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

uint16_t Le16(const std::string& s, uint64_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + at;
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool IdAt(const std::string& s, uint64_t at, const char* id) { return s.compare(at, 4, id, 4) == 0; }

// Offset of the next chunk header after a chunk whose data starts at `dataStart`.
uint64_t NextChunk(uint64_t dataStart, uint32_t size) { return dataStart + ((uint64_t(size) + 1) & ~uint64_t(1)); }

// Searches chunk headers from `pos` on, skipping the ones that do not match, as long as a
// header starts before `end` and fits in the file. Answers the header's offset or -1.
int64_t FindChunk(const std::string& file, uint64_t pos, uint64_t end, const char* id) {
  while (pos < end && pos + 8 <= file.size()) {
    if (IdAt(file, pos, id)) return static_cast<int64_t>(pos);
    pos = NextChunk(pos + 8, Le32(file, pos + 4));
  }
  return -1;
}

}  // namespace

WaveFileError ParseWave(const std::string& file, WaveFileContents* out) {
  *out = WaveFileContents();

  // The RIFF chunk of form "WAVE", searched among the top-level chunks.
  uint64_t pos = 0;
  int64_t riff = -1;
  while (pos + 12 <= file.size()) {
    if (IdAt(file, pos, "RIFF") && IdAt(file, pos + 8, "WAVE")) {
      riff = static_cast<int64_t>(pos);
      break;
    }
    pos = NextChunk(pos + 8, Le32(file, pos + 4));
  }
  if (riff < 0) return WaveFileError::NotWave;
  const uint64_t riffEnd = uint64_t(riff) + 8 + Le32(file, riff + 4);

  int64_t fmt = FindChunk(file, riff + 12, riffEnd, "fmt ");
  if (fmt < 0) return WaveFileError::NoFmtChunk;
  const uint32_t fmtSize = Le32(file, fmt + 4);
  const uint64_t fmtData = uint64_t(fmt) + 8;
  out->fmtChunkSize = fmtSize;
  if (file.size() - fmtData < fmtSize) return WaveFileError::BadFmtChunk;

  std::string block = file.substr(fmtData, fmtSize);
  if (block.size() < kWaveFormatRecordBytes) block.resize(kWaveFormatRecordBytes, '\0');
  WaveFormatRecord& f = out->format;
  f.formatTag = Le16(block, 0);
  f.channels = Le16(block, 2);
  f.samplesPerSec = Le32(block, 4);
  f.avgBytesPerSec = Le32(block, 8);
  f.blockAlign = Le16(block, 12);
  f.bitsPerSample = Le16(block, 14);
  f.extraSize = Le16(block, 16);
  if (block.size() < kWaveFormatRecordBytes + f.extraSize) block.resize(kWaveFormatRecordBytes + f.extraSize, '\0');
  out->formatBlock = std::move(block);

  // The "data" chunk is searched from behind the "fmt " chunk on.
  int64_t data = FindChunk(file, NextChunk(fmtData, fmtSize), riffEnd, "data");
  if (data < 0) return WaveFileError::NoDataChunk;
  out->dataChunkSize = Le32(file, data + 4);
  out->dataChunkOffset = static_cast<uint32_t>(data + 8);
  const uint64_t present = std::min<uint64_t>(out->dataChunkSize, file.size() - (uint64_t(data) + 8));
  out->samples = file.substr(data + 8, present);
  return WaveFileError::None;
}

WaveFileError ReadWaveFile(const std::u16string& path, WaveFileContents* out) {
  *out = WaveFileContents();
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes)) return WaveFileError::CannotOpen;
  try {
    return ParseWave(bytes, out);
  } catch (const std::bad_alloc&) {
    // No memory for a copy of its samples: as a file that cannot be opened.
    *out = WaveFileContents();
    return WaveFileError::CannotOpen;
  }
}

}  // namespace sound
