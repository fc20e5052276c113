// Hostile picture files for the picture tests and the picture benchmark: a few hundred
// kilobytes or less, each declaring a picture whose decoding would cost seconds or hundreds
// of megabytes if the decoders did not bound their work by the file's size.
#pragma once
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/unit/jpeg_test_files.h"

namespace picture_test {

inline void Put32Be(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

inline std::string PngChunk(const char* type, const std::string& data) {
  std::string chunk;
  Put32Be(chunk, static_cast<uint32_t>(data.size()));
  const std::string body = type + data;
  chunk += body;
  Put32Be(chunk, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  return chunk;
}

// A black 1-bit grey PNG of side x side pixels, deflated row block by row block (32768 x
// 32768 comes to about 130 KB).
inline std::string BlackOneBitPng(uint32_t side) {
  std::string ihdr;
  Put32Be(ihdr, side);
  Put32Be(ihdr, side);
  ihdr += std::string("\x01\x00\x00\x00\x00", 5);
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  const size_t rowBytes = side / 8 + 1;
  std::vector<unsigned char> rows(rowBytes * 256, 0), out(1 << 16);
  std::string idat;
  for (uint32_t done = 0; done < side; done += 256) {
    z.next_in = rows.data();
    z.avail_in = static_cast<uInt>(rowBytes * std::min<uint32_t>(256, side - done));
    const int flush = done + 256 >= side ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      idat.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", ihdr) + PngChunk("IDAT", idat) + PngChunk("IEND", "");
}

// An RLE8 BMP of about 1 KB declaring side x side pixels (8192: 256 MB of pixels).
inline std::string TinyRleBmp(int side) {
  std::string s(14 + 40 + 256 * 4, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  s[0] = 'B';
  s[1] = 'M';
  put32(10, static_cast<uint32_t>(s.size()));
  put32(14, 40);
  put32(18, static_cast<uint32_t>(side));
  put32(22, static_cast<uint32_t>(side));
  s[26] = 1;
  s[28] = 8;
  put32(30, 1);
  s += std::string("\x10\x01\x00\x01", 4);
  put32(2, static_cast<uint32_t>(s.size()));
  return s;
}

// A grey progressive JPEG of side x side made by libjpeg, its smallest scan (a refinement of
// one bit a block) repeated until it has `scans` scans, declaring `declared` x `declared`
// pixels when that is set.
inline std::string ManyScanGreyJpeg(unsigned side, int scans, unsigned declared = 0) {
  std::string file = EncodeJpeg(
      side, side, 1, JCS_GRAYSCALE, [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); },
      [side](unsigned y, unsigned char* row) {
        for (unsigned x = 0; x < side; ++x) row[x] = static_cast<unsigned char>((x * 7 + y * 3) & 0xFF);
      });
  std::vector<size_t> starts;
  for (size_t at = file.find("\xFF\xDA"); at != std::string::npos; at = file.find("\xFF\xDA", at + 2)) starts.push_back(at);
  const int written = static_cast<int>(starts.size());
  starts.push_back(file.size() - 2);  // the end marker
  size_t smallest = 0;
  for (size_t i = 1; i + 1 < starts.size(); ++i)
    if (starts[i + 1] - starts[i] < starts[smallest + 1] - starts[smallest]) smallest = i;
  const std::string scan = file.substr(starts[smallest], starts[smallest + 1] - starts[smallest]);
  std::string repeated;
  for (int i = written; i < scans; ++i) repeated += scan;
  file.insert(starts[smallest + 1], repeated);
  if (declared) {
    const size_t sof = file.find("\xFF\xC2");
    for (int i = 0; i < 2; ++i) {
      file[sof + 5 + 2 * i] = static_cast<char>(declared >> 8);
      file[sof + 6 + 2 * i] = static_cast<char>(declared & 0xFF);
    }
  }
  return file;
}

}  // namespace picture_test
