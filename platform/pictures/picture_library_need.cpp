// Telling from a file's first bytes whether it needs the newer formats' decoders or the
// colour conversion. The JPEG and PNG rules are those of the decoders' own colour reading
// (icc_profile.cpp), over the raw markers and chunks instead of the libraries' structures.
#include "platform/pictures/picture_library_need.h"

#include <cmath>
#include <cstdint>

#include "platform/pictures/byte_order.h"
#include "platform/pictures/picture.h"

namespace platform {
namespace {

uint32_t Byte(std::string_view bytes, size_t at) { return static_cast<unsigned char>(bytes[at]); }

// The markers before the first scan: an APP2 segment opening with "ICC_PROFILE\0" holds
// (a piece of) a profile.
bool JpegHasProfile(std::string_view head) {
  constexpr std::string_view kIcc("ICC_PROFILE\0", 12);
  size_t at = 2;
  while (at + 4 <= head.size()) {
    if (Byte(head, at) != 0xFF) return false;  // not a marker where one must be: damaged
    const uint32_t marker = Byte(head, at + 1);
    if (marker == 0xFF) {  // fill bytes before a marker
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // the first scan, or the end
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      at += 2;
      continue;
    }
    const size_t length = (Byte(head, at + 2) << 8) | Byte(head, at + 3);
    if (length < 2) return false;
    if (marker == 0xE2 && head.substr(at + 4, kIcc.size()) == kIcc) return true;
    at += 2 + length;
  }
  return false;
}

// The chunks before the pixels. sRGB wins over a profile, a profile over gAMA and cHRM;
// a gAMA near 1/2.2 and sRGB's own primaries are sRGB.
bool PngDescribesOtherColours(std::string_view head) {
  bool srgb = false, profile = false, otherGamma = false, otherPrimaries = false;
  size_t at = 8;
  while (at + 8 <= head.size()) {
    const uint64_t length = BigEndian32(head, at);
    const std::string_view type = head.substr(at + 4, 4);
    if (type == "IDAT" || type == "IEND") break;
    const bool whole = at + 8 + length <= head.size();
    if (type == "sRGB") srgb = true;
    if (type == "iCCP") profile = true;
    if (type == "gAMA" && length == 4 && whole) {
      const uint32_t gamma = BigEndian32(head, at + 8);
      otherGamma = gamma > 0 && (gamma < 44000 || gamma > 47000);
    }
    if (type == "cHRM" && length == 32 && whole) {
      const double srgbPrimaries[8] = {0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
      bool same = true, sane = true;
      for (int i = 0; i < 8; ++i) {
        const double value = BigEndian32(head, at + 8 + 4 * i) / 100000.0;
        same = same && std::fabs(value - srgbPrimaries[i]) < 0.002;
        sane = sane && value <= 1 && (i % 2 == 0 || value > 0);
      }
      otherPrimaries = !same && sane;
    }
    // Length, type, data and CRC; a chunk that runs past the bytes given ends the look (its
    // length is counted in 64 bits: in 32 it could wrap round to an earlier chunk).
    const uint64_t next = at + 12 + length;
    if (next > head.size()) break;
    at = static_cast<size_t>(next);
  }
  return !srgb && (profile || otherGamma || otherPrimaries);
}

}  // namespace

PictureLibraryNeed PictureLibraryNeedOf(std::string_view head) {
  if (IsWholeFileKind(head)) return PictureLibraryNeed::kDecoder;
  if (head.size() >= 3 && Byte(head, 0) == 0xFF && Byte(head, 1) == 0xD8)
    return JpegHasProfile(head) ? PictureLibraryNeed::kColour : PictureLibraryNeed::kNone;
  if (head.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8))
    return PngDescribesOtherColours(head) ? PictureLibraryNeed::kColour : PictureLibraryNeed::kNone;
  return PictureLibraryNeed::kNone;
}

}  // namespace platform
