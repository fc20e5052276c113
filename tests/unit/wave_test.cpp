// The RIFF WAVE reader: the chunk rules on small in-memory files.
#include <gtest/gtest.h>

#include "sound/wave_file.h"
#include "sound_test_support.h"

namespace {

using namespace soundtest;
using sound::ParseWave;
using sound::WaveFileContents;
using sound::WaveFileError;

TEST(WaveFile, ChunkRules) {
  const std::string fmt = Chunk("fmt ", PcmFmt());
  const std::string data = Chunk("data", "wxyz");
  struct Case {
    const char* name;
    std::string file;
    WaveFileError error;
  } cases[] = {
      {"plain", PcmWave("wxyz"), WaveFileError::None},
      {"LIST between fmt and data", Riff("WAVE", fmt + Chunk("LIST", "INFOodd") + data), WaveFileError::None},
      {"chunk before fmt", Riff("WAVE", Chunk("fact", "1234") + fmt + data), WaveFileError::None},
      {"top-level chunk before RIFF", Chunk("junk", "abc") + PcmWave("wxyz"), WaveFileError::None},
      {"data before fmt", Riff("WAVE", data + fmt), WaveFileError::NoDataChunk},
      {"no data", Riff("WAVE", fmt), WaveFileError::NoDataChunk},
      {"no fmt", Riff("WAVE", data), WaveFileError::NoFmtChunk},
      {"not RIFF", "MThd" + Le32(6) + std::string("\0\0\0\1\0\x60", 6), WaveFileError::NotWave},
      {"RIFF of another form", Riff("AVI ", fmt + data), WaveFileError::NotWave},
      {"empty file", "", WaveFileError::NotWave},
      {"header cut short", "RIFF" + Le32(100) + "WA", WaveFileError::NotWave},
      {"fmt shorter on disk than stated", Riff("WAVE", "fmt " + Le32(16) + PcmFmt().substr(0, 10)),
       WaveFileError::BadFmtChunk},
      {"fmt with a huge stated size", Riff("WAVE", "fmt " + Le32(0xFFFFFFF0) + PcmFmt()), WaveFileError::BadFmtChunk},
      // "data" lies beyond the end that the RIFF header states: not inside the chunk.
      {"data outside the RIFF chunk", "RIFF" + Le32(4 + 24) + "WAVE" + fmt + data, WaveFileError::NoDataChunk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaveFileContents wave;
    EXPECT_EQ(ParseWave(c.file, &wave), c.error);
    if (c.error == WaveFileError::None) {
      EXPECT_EQ(wave.samples, "wxyz");
      EXPECT_EQ(wave.format.samplesPerSec, 22050u);
    }
  }
}

TEST(WaveFile, FormatRecordFromSixteenEighteenAndLongerChunks) {
  WaveFileContents wave;
  // 16 bytes: the extra size stays 0, and the device still gets a full 18-byte record.
  ASSERT_EQ(ParseWave(PcmWave("ab", 44100), &wave), WaveFileError::None);
  EXPECT_EQ(wave.format.formatTag, 1);
  EXPECT_EQ(wave.format.channels, 1);
  EXPECT_EQ(wave.format.samplesPerSec, 44100u);
  EXPECT_EQ(wave.format.avgBytesPerSec, 44100u);
  EXPECT_EQ(wave.format.blockAlign, 1);
  EXPECT_EQ(wave.format.bitsPerSample, 8);
  EXPECT_EQ(wave.format.extraSize, 0);
  EXPECT_EQ(wave.fmtChunkSize, 16u);
  EXPECT_EQ(wave.formatBlock, PcmFmt(44100) + Le16(0));

  // 18 bytes, stereo 16-bit.
  ASSERT_EQ(ParseWave(Riff("WAVE", Chunk("fmt ", PcmFmt(8000, 2, 16, 18)) + Chunk("data", "abcd")), &wave),
            WaveFileError::None);
  EXPECT_EQ(wave.format.channels, 2);
  EXPECT_EQ(wave.format.blockAlign, 4);
  EXPECT_EQ(wave.formatBlock.size(), 18u);

  // 40 bytes (extensible): the record keeps the first 18, the device gets all 40.
  std::string ext = PcmFmt(48000, 2, 16, 18, 22) + std::string(22, 'x');
  ext[0] = '\xFE', ext[1] = '\xFF';
  ASSERT_EQ(ParseWave(Riff("WAVE", Chunk("fmt ", ext) + Chunk("data", "abcd")), &wave), WaveFileError::None);
  EXPECT_EQ(wave.format.formatTag, 0xFFFE);
  EXPECT_EQ(wave.format.extraSize, 22);
  EXPECT_EQ(wave.fmtChunkSize, 40u);
  EXPECT_EQ(wave.formatBlock, ext);
  EXPECT_EQ(wave.samples, "abcd");
}

TEST(WaveFile, LengthsAreNotTrustedBeyondTheFile) {
  WaveFileContents wave;
  // An extra size larger than the chunk: the device's record is filled up with zeros.
  ASSERT_EQ(ParseWave(Riff("WAVE", Chunk("fmt ", PcmFmt(8000, 1, 8, 18, 300)) + Chunk("data", "ab")), &wave),
            WaveFileError::None);
  EXPECT_EQ(wave.formatBlock.size(), 318u);
  EXPECT_EQ(wave.formatBlock.substr(18), std::string(300, '\0'));

  // A "data" chunk that claims more than the file holds: only the bytes present.
  std::string file = Riff("WAVE", Chunk("fmt ", PcmFmt()) + "data" + Le32(1000000) + "abc");
  ASSERT_EQ(ParseWave(file, &wave), WaveFileError::None);
  EXPECT_EQ(wave.dataChunkSize, 1000000u);
  EXPECT_EQ(wave.dataChunkOffset, file.size() - 3);
  EXPECT_EQ(wave.samples, "abc");

  // A chunk size that would wrap the offset around.
  file = Riff("WAVE", Chunk("fmt ", PcmFmt()) + "LIST" + Le32(0xFFFFFFFF) + "xx" + Chunk("data", "ab"));
  EXPECT_EQ(ParseWave(file, &wave), WaveFileError::NoDataChunk);
}

}  // namespace
