// Reading the orientation tag from EXIF data. Only the first directory (IFD0) is read,
// which is where the tag lives; every offset and count is checked against the data's length
// before it is followed.
#include "platform/pictures/exif_orientation.h"

#include <cstdint>

namespace platform {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

class TiffBytes {
 public:
  TiffBytes(std::string_view bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}
  bool Has(uint64_t at, uint64_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
  uint16_t U16(size_t at) const {
    const uint16_t a = Byte(at), b = Byte(at + 1);
    return static_cast<uint16_t>(bigEndian_ ? (a << 8) | b : (b << 8) | a);
  }
  uint32_t U32(size_t at) const {
    const uint32_t a = U16(at), b = U16(at + 2);
    return bigEndian_ ? (a << 16) | b : (b << 16) | a;
  }

 private:
  uint8_t Byte(size_t at) const { return static_cast<uint8_t>(bytes_[at]); }
  std::string_view bytes_;
  bool bigEndian_;
};

}  // namespace

int ExifOrientation(std::string_view exif) {
  if (exif.substr(0, 6) == std::string_view("Exif\0\0", 6)) exif.remove_prefix(6);
  if (exif.size() < 8) return 1;
  const bool bigEndian = exif.substr(0, 4) == std::string_view("MM\0*", 4);
  if (!bigEndian && exif.substr(0, 4) != std::string_view("II*\0", 4)) return 1;
  const TiffBytes tiff(exif, bigEndian);
  const uint32_t directory = tiff.U32(4);
  if (!tiff.Has(directory, 2)) return 1;
  const uint16_t entries = tiff.U16(directory);
  // Twelve bytes an entry: tag, type, count, then the value itself when it fits four bytes.
  for (uint32_t i = 0; i < entries; ++i) {
    const uint64_t entry = directory + 2 + 12ull * i;
    if (!tiff.Has(entry, 12)) return 1;
    if (tiff.U16(static_cast<size_t>(entry)) != kOrientationTag) continue;
    if (tiff.U16(static_cast<size_t>(entry) + 2) != kShortType || tiff.U32(static_cast<size_t>(entry) + 4) < 1) return 1;
    const uint16_t value = tiff.U16(static_cast<size_t>(entry) + 8);
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

}  // namespace platform
