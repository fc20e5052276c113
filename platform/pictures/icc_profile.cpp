// Colour information out of JPEG, PNG and WebP files.
#include "platform/pictures/icc_profile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace platform {

void KeepJpegColourMarkers(jpeg_decompress_struct* info) { jpeg_save_markers(info, JPEG_APP0 + 2, 0xFFFF); }

PictureColour JpegColour(jpeg_decompress_struct* info) {
  PictureColour colour;
  JOCTET* data = nullptr;
  unsigned int length = 0;
  if (jpeg_read_icc_profile(info, &data, &length) && data) colour.icc.assign(reinterpret_cast<char*>(data), length);
  std::free(data);
  return colour;
}

PictureColour PngColour(png_struct_def* png, png_info_def* info) {
  PictureColour colour;
  if (png_get_valid(png, info, PNG_INFO_sRGB)) return colour;
  png_charp name = nullptr;
  int compression = 0;
  png_bytep profile = nullptr;
  png_uint_32 length = 0;
  if (png_get_iCCP(png, info, &name, &compression, &profile, &length) && profile && length > 0) {
    colour.icc.assign(reinterpret_cast<const char*>(profile), length);
    return colour;
  }
  double white[2], red[2], green[2], blue[2];
  if (png_get_cHRM(png, info, &white[0], &white[1], &red[0], &red[1], &green[0], &green[1], &blue[0], &blue[1])) {
    // sRGB's own primaries, within the rounding of the chunk's five decimals and of the
    // values tools write for them.
    const double srgb[8] = {0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    const double given[8] = {white[0], white[1], red[0], red[1], green[0], green[1], blue[0], blue[1]};
    bool isSrgb = true;
    for (int i = 0; i < 8; ++i) isSrgb = isSrgb && std::fabs(given[i] - srgb[i]) < 0.002;
    bool sane = true;  // chromaticities inside the unit square, with a positive y
    for (int i = 0; i < 8; ++i) sane = sane && given[i] >= 0 && given[i] <= 1 && (i % 2 == 0 || given[i] > 0);
    if (!isSrgb && sane)
      colour.primaries = PictureColour::Primaries{white[0], white[1], red[0], red[1],
                                                  green[0], green[1], blue[0], blue[1]};
  }
  png_fixed_point gamma = 0;
  if (png_get_gAMA_fixed(png, info, &gamma) && gamma > 0) {
    // The chunk holds the encoding exponent times 100000 (45455 for 1/2.2).
    if (gamma < 44000 || gamma > 47000) {
      colour.transfer = PictureColour::Transfer::kPower;
      colour.gamma = 100000.0 / gamma;
    }
  }
  return colour;
}

std::string WebpIccProfile(std::string_view bytes) {
  const auto u32 = [&](size_t at) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
  };
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WEBP") return {};
  // The chunks end where the RIFF header says, or at the end of the bytes, whichever is first.
  const size_t end = std::min<uint64_t>(bytes.size(), 8 + static_cast<uint64_t>(u32(4)));
  size_t at = 12;
  while (at + 8 <= end) {
    const std::string_view fourcc = bytes.substr(at, 4);
    const uint64_t length = u32(at + 4);
    if (length > end - at - 8) return {};
    if (fourcc == "ICCP") return std::string(bytes.substr(at + 8, static_cast<size_t>(length)));
    // The profile comes before the picture's data, so the search ends there.
    if (fourcc == "VP8 " || fourcc == "VP8L" || fourcc == "ANIM") return {};
    at += 8 + static_cast<size_t>(length) + static_cast<size_t>(length & 1);
  }
  return {};
}

}  // namespace platform
