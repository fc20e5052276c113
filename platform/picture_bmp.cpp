// Windows BMP reader: uncompressed 1, 4, 8, 24 and 32 bits per pixel, bottom-up or
// top-down. Compressed or malformed files are refused.
#include <cstring>

#include "platform/picture.h"

namespace platform {
namespace {

uint32_t U32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

constexpr int64_t kMaxPixels = 64ll * 1024 * 1024;  // refuse absurd sizes before allocating

}  // namespace

bool DecodeBmp(std::string_view b, Bitmap& out) {
  if (b.size() < 14 + 12 || b[0] != 'B' || b[1] != 'M') return false;
  uint32_t dataOffset = U32(b, 10);
  uint32_t headerSize = U32(b, 14);
  if (headerSize < 12 || 14ull + headerSize > b.size()) return false;
  int64_t width, height;
  int bits;
  uint32_t compression = 0, paletteCount = 0;
  if (headerSize == 12) {  // OS/2 core header
    width = U16(b, 18);
    height = static_cast<int16_t>(U16(b, 20));
    bits = U16(b, 24);
  } else {
    if (headerSize < 40) return false;
    width = static_cast<int32_t>(U32(b, 18));
    height = static_cast<int32_t>(U32(b, 22));
    bits = U16(b, 28);
    compression = U32(b, 30);
    paletteCount = U32(b, 46);
  }
  // BI_RGB, or BI_BITFIELDS with the standard 32-bit masks.
  if (compression != 0 && !(compression == 3 && bits == 32)) return false;
  bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width * height > kMaxPixels) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;

  std::vector<Color> palette;
  if (bits <= 8) {
    size_t entrySize = headerSize == 12 ? 3 : 4;
    size_t count = paletteCount ? paletteCount : (1u << bits);
    if (count > 256) return false;
    size_t at = 14 + headerSize + (compression == 3 ? 12 : 0);
    if (at + count * entrySize > b.size()) return false;
    for (size_t i = 0; i < count; ++i) {
      size_t e = at + i * entrySize;
      palette.push_back(Rgb(static_cast<uint8_t>(b[e + 2]), static_cast<uint8_t>(b[e + 1]), static_cast<uint8_t>(b[e])));
    }
  }
  uint64_t rowBytes = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  if (dataOffset > b.size() || rowBytes * height > b.size() - dataOffset) return false;

  Bitmap bitmap(static_cast<int>(width), static_cast<int>(height), UninitializedPixels{});  // every row is written
  // One loop per pixel format, so that the common 24- and 32-bit pictures (a full-screen
  // background has two million pixels) convert without a test per pixel.
  for (int64_t y = 0; y < height; ++y) {
    const unsigned char* row =
        reinterpret_cast<const unsigned char*>(b.data()) + dataOffset + rowBytes * (topDown ? y : height - 1 - y);
    Color* dst = bitmap.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    if (bits == 24) {
      // Blue, green and red are the low three bytes of a little-endian Color: each pixel is
      // a four-byte load with the fourth byte cleared. The row's last pixel is read by
      // bytes, because its fourth byte may lie beyond the file's data.
      for (int64_t x = 0; x + 1 < width; ++x, row += 3) {
        uint32_t bgr;
        std::memcpy(&bgr, row, 4);
        dst[x] = bgr & 0xFFFFFF;
      }
      dst[width - 1] = Rgb(row[2], row[1], row[0]);
    } else if (bits == 32) {
      for (int64_t x = 0; x < width; ++x, row += 4) dst[x] = Rgb(row[2], row[1], row[0]);
    } else {
      const int perByte = 8 / bits;
      for (int64_t x = 0; x < width; ++x) {
        int shift = 8 - bits * (1 + static_cast<int>(x % perByte));
        size_t index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
        dst[x] = index < palette.size() ? palette[index] : clBlack;
      }
    }
  }
  out = std::move(bitmap);
  return true;
}

}  // namespace platform
