// Runs a table of RIFF WAVE files through both our reader (sound::ReadWaveFile) and the
// system's mmio functions, walked the way the sound component loads a file (open, find
// the RIFF "WAVE" chunk, its "fmt " chunk, read the whole chunk, ascend, find "data",
// read its bytes), and compares the outcome, the 18-byte format record, the chunk sizes
// and the sample bytes. Further WAVE files named on the command line (the shipped
// effects) are compared the same way. Prints one line per case and exits non-zero on
// any difference.
//
// Usage: wave_compare.exe <work folder> [more .wav files...]
#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "driver_common.h"
#include "platform/system/files.h"
#include "platform/text/text.h"
#include "sound/wave_file.h"

using sound::WaveFileContents;
using sound::WaveFileError;

namespace {

// Low byte first, as RIFF stores numbers. The braces build exactly two characters, so a zero byte
// is kept: 16 becomes 0x10 0x00.
std::string Le16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
std::string Le32(uint32_t v) { return Le16(uint16_t(v & 0xFFFF)) + Le16(uint16_t(v >> 16)); }
std::string Chunk(const std::string& id, const std::string& data) {
  // The stated size leaves out the pad byte added below: 33 data bytes give a size field of 33 but
  // a chunk of 8 + 33 + 1 = 42 bytes.
  std::string out = id + Le32(uint32_t(data.size())) + data;
  if (data.size() % 2) out += '\0';
  return out;
}
std::string Riff(const std::string& form, const std::string& chunks) {
  // The RIFF size covers the form type and the chunks but not its own 8-byte header, hence the 4.
  return "RIFF" + Le32(uint32_t(4 + chunks.size())) + form + chunks;
}
// Builds a PCM format record (tag 1) of 16 bytes, or of 18 with the extra size when bytes is 18 or
// more. A longer extension is for the caller to append.
std::string Fmt(uint32_t rate, uint16_t channels, uint16_t bits, int bytes = 16, uint16_t extra = 0) {
  uint16_t align = uint16_t(channels * bits / 8);
  std::string out = Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
  if (bytes >= 18) out += Le16(extra);
  return out;
}
std::string Samples(size_t n) {
  std::string s(n, '\0');
  // 37 is odd, so 256 successive samples all differ (11, 48, 85, ...), and a shifted or dropped
  // byte shows up in the comparison.
  for (size_t i = 0; i < n; ++i) s[i] = char((i * 37 + 11) & 0xFF);
  return s;
}

struct Case {
  std::string name;
  std::u16string file;  // name in the work folder
  std::string bytes;
  bool write = true;    // false: the file does not exist
};

std::vector<Case> Cases() {
  const std::string fmt = Chunk("fmt ", Fmt(22050, 1, 8));
  const std::string data = Chunk("data", Samples(100));
  // 18 record bytes plus 22 of extension make the 40-byte chunk, and the extra size field states
  // the same 22.
  std::string extensible = Fmt(48000, 2, 16, 18, 22) + std::string(22, 'x');
  // Overwrites the PCM tag with 0xFFFE, low byte first, which is WAVE_FORMAT_EXTENSIBLE.
  extensible[0] = '\xFE';
  extensible[1] = '\xFF';
  return {
      {"plain PCM", u"plain.wav", Riff("WAVE", fmt + data)},
      {"18-byte fmt", u"fmt18.wav", Riff("WAVE", Chunk("fmt ", Fmt(44100, 2, 16, 18)) + Chunk("data", Samples(64)))},
      {"40-byte extensible fmt", u"fmt40.wav", Riff("WAVE", Chunk("fmt ", extensible) + Chunk("data", Samples(64)))},
      {"LIST of odd size between fmt and data", u"list.wav",
       Riff("WAVE", fmt + Chunk("LIST", "INFOISFT" + Le32(5) + "abcde") + data)},
      {"fact chunk before fmt", u"fact.wav", Riff("WAVE", Chunk("fact", Le32(100)) + fmt + data)},
      {"odd-sized data chunk", u"odd.wav", Riff("WAVE", fmt + Chunk("data", Samples(33)))},
      {"top-level chunk before RIFF", u"junk.wav", Chunk("junk", "abc") + Riff("WAVE", fmt + data)},
      {"data before fmt", u"datafirst.wav", Riff("WAVE", data + fmt)},
      {"no data chunk", u"nodata.wav", Riff("WAVE", fmt + Chunk("LIST", "INFO"))},
      {"no fmt chunk", u"nofmt.wav", Riff("WAVE", data)},
      {"not RIFF at all", u"midi.wav", "MThd" + Le32(6) + std::string("\0\0\0\1\0\x60", 6)},
      {"RIFF of another form", u"avi.wav", Riff("AVI ", fmt + data)},
      {"empty file", u"empty.wav", ""},
      {"fmt shorter on disk than stated", u"shortfmt.wav", Riff("WAVE", "fmt " + Le32(16) + Fmt(8000, 1, 8).substr(0, 9))},
      {"data chunk claims more than the file holds", u"shortdata.wav",
       Riff("WAVE", fmt + "data" + Le32(5000) + Samples(40))},
      {"Japanese file name", u"出現 音.wav", Riff("WAVE", fmt + data)},
      {"missing file", u"無い.wav", "", false},
  };
}

// The mmio walk of the sound component's load.
struct MmioResult {
  WaveFileError error = WaveFileError::None;
  std::string fmtChunk;  // the whole chunk as read
  uint32_t fmtSize = 0, dataSize = 0, dataOffset = 0;
  std::string samples;
};

MmioResult ReadWithMmio(const std::u16string& path) {
  MmioResult r;
  // mmioOpenA takes its name as a non-const char pointer, so it gets a local copy in the ANSI code
  // page.
  std::string ansi = platform::ToAnsi(path);
  HMMIO h = mmioOpenA(&ansi[0], nullptr, MMIO_ALLOCBUF | MMIO_READ);
  if (!h) return r.error = WaveFileError::CannotOpen, r;
  MMCKINFO riff = {};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  MMCKINFO fmt = {}, data = {};
  fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
  data.ckid = mmioFOURCC('d', 'a', 't', 'a');
  // With no parent chunk the search runs over the top level of the file, so a chunk ahead of RIFF
  // is stepped over. The descended riff then serves as the parent that bounds both later searches.
  if (mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF) != 0) {
    r.error = WaveFileError::NotWave;
  } else if (mmioDescend(h, &fmt, &riff, MMIO_FINDCHUNK) != 0) {
    r.error = WaveFileError::NoFmtChunk;
  } else {
    r.fmtSize = fmt.cksize;
    // Every fixture is small: a stated size beyond 1 MiB cannot be read in full.
    LONG got = -1;
    if (fmt.cksize <= (1u << 20)) {
      r.fmtChunk.assign(fmt.cksize, '\0');
      // Returns the number of bytes really read, so a chunk cut off by the end of the file gives
      // less than cksize: 9 against a stated 16 is BadFmtChunk.
      got = mmioRead(h, &r.fmtChunk[0], LONG(fmt.cksize));
    }
    if (got != LONG(fmt.cksize)) {
      r.error = WaveFileError::BadFmtChunk;
    } else {
      // Moves to the end of the fmt chunk, past any pad byte, so the next search starts on a chunk
      // header. That search only goes forward: a data chunk placed before fmt is not found and
      // ends as NoDataChunk.
      mmioAscend(h, &fmt, 0);
      if (mmioDescend(h, &data, &riff, MMIO_FINDCHUNK) != 0) {
        r.error = WaveFileError::NoDataChunk;
      } else {
        r.dataSize = data.cksize;
        // Counted from the start of the file to the first sample byte: 12 for the RIFF header, 24
        // for a 16-byte fmt chunk and 8 for the data header give 44.
        r.dataOffset = data.dwDataOffset;
        // The stated size may be far larger than the file, so the buffer stops at 16 MiB while
        // dataSize keeps the stated value.
        std::string buffer(std::min<uint32_t>(data.cksize, 1u << 24), '\0');
        LONG n = buffer.empty() ? 0 : mmioRead(h, &buffer[0], LONG(buffer.size()));
        // Keeps only what was read: a chunk claiming 5000 bytes with 40 present yields 40 samples,
        // and a failed read (-1) yields none.
        r.samples = buffer.substr(0, n > 0 ? size_t(n) : 0);
      }
    }
  }
  mmioClose(h, 0);
  return r;
}

const char* ErrorName(WaveFileError e) {
  switch (e) {
    case WaveFileError::None: return "loads";
    case WaveFileError::CannotOpen: return "cannot open";
    case WaveFileError::NotWave: return "not WAVE";
    case WaveFileError::NoFmtChunk: return "no fmt";
    case WaveFileError::BadFmtChunk: return "bad fmt";
    case WaveFileError::NoDataChunk: return "no data";
  }
  return "?";
}

// Our record, in its 18 on-disk bytes.
std::string RecordBytes(const sound::WaveFormatRecord& f) {
  // Written field by field, so padding in the struct cannot matter: 2 + 2 + 4 + 4 + 2 + 2 + 2 = 18
  // bytes.
  return Le16(f.formatTag) + Le16(f.channels) + Le32(f.samplesPerSec) + Le32(f.avgBytesPerSec) +
         Le16(f.blockAlign) + Le16(f.bitsPerSample) + Le16(f.extraSize);
}

std::wstring Wide(const std::string& utf8) {
  std::u16string text = platform::FromUtf8(utf8);
  // Copies unit by unit, which keeps the text intact because wchar_t is 16 bits wide on Windows.
  return std::wstring(text.begin(), text.end());
}

// Compares one file; empty when both agree, else what differs.
std::string Compare(const std::u16string& path, std::string* outcome) {
  WaveFileContents ours;
  WaveFileError error = sound::ReadWaveFile(path, &ours);
  MmioResult theirs = ReadWithMmio(path);
  *outcome = ErrorName(error);
  if (error != theirs.error) return std::string("ours: ") + ErrorName(error) + ", mmio: " + ErrorName(theirs.error);
  // Both readers failed for the same reason, which counts as agreement; there is no content to
  // compare.
  if (error != WaveFileError::None) return "";
  std::string record = theirs.fmtChunk.substr(0, 18);
  // A 16-byte fmt chunk has no extra size field, so it is filled with zeros here and our reader
  // must report extraSize 0.
  record.resize(18, '\0');
  if (RecordBytes(ours.format) != record) return "format record differs";
  // Only the length mmio read is compared; our block may be longer, but a shorter one counts as
  // different.
  if (ours.formatBlock.compare(0, theirs.fmtChunk.size(), theirs.fmtChunk) != 0) return "format block differs";
  if (ours.fmtChunkSize != theirs.fmtSize) return "fmt size differs";
  if (ours.dataChunkSize != theirs.dataSize) return "data size differs";
  if (ours.dataChunkOffset != theirs.dataOffset) return "data offset differs";
  if (ours.samples != theirs.samples)
    return "samples differ (ours " + std::to_string(ours.samples.size()) + " bytes, mmio " +
           std::to_string(theirs.samples.size()) + ")";
  char detail[96];
  std::snprintf(detail, sizeof detail, "loads: tag %u, %u Hz, fmt %u bytes, %zu sample bytes",
                ours.format.formatTag, unsigned(ours.format.samplesPerSec), unsigned(ours.fmtChunkSize),
                ours.samples.size());
  *outcome = detail;
  return "";
}

}  // namespace

int wmain() {
  int argc = 0;
  // The array is one allocation, released with LocalFree after the last use of argv.
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc < 2) {
    e2e::PrintLine(L"usage: wave_compare.exe <work folder> [more .wav files...]");
    return 2;
  }
  std::u16string folder = reinterpret_cast<const char16_t*>(argv[1]);
  if (folder.back() != u'\\') folder += u'\\';
  platform::CreateDirectories(folder);

  int differences = 0;
  auto report = [&](const std::string& name, const std::u16string& path) {
    std::string outcome;
    std::string diff = Compare(path, &outcome);
    if (diff.empty()) {
      e2e::PrintLine(L"ok   " + Wide(name + ": " + outcome));
    } else {
      ++differences;
      e2e::PrintLine(L"DIFF " + Wide(name + ": " + diff));
    }
  };

  for (const Case& c : Cases()) {
    std::u16string path = folder + c.file;
    // For a case with write false nothing is created, so both readers are given the path of an
    // absent file.
    if (c.write && !platform::WriteFileBytes(path, c.bytes)) {
      e2e::PrintLine(L"FAIL cannot write a fixture");
      return 1;
    }
    report(c.name, path);
  }
  for (int i = 2; i < argc; ++i) {
    std::u16string path = reinterpret_cast<const char16_t*>(argv[i]);
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
    // becomes the name.
    report(platform::ToUtf8(path.substr(path.find_last_of(u"\\/") + 1)), path);
  }
  LocalFree(argv);
  return differences == 0 ? 0 : 1;
}
