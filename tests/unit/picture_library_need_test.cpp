// Which files need the newer formats' decoders or the colour conversion, told by their
// content: the page fetches its picture decoder only for those.
#include <gtest/gtest.h>

#include <string>

#include "picture_fixtures.h"
#include "platform/pictures/picture_library_need.h"

namespace {

using platform::PictureLibraryNeed;
using picture_test::Fixture;

// Builds the opening bytes of JPEG and PNG files in memory and checks which library need is
// reported for each. Two builders wrap given segments or chunks in just enough framing to be
// walked, and both end where the pixel data begins, so a case can append bytes after that point to
// show they are not considered. WebP, HEIC and AVIF come from fixture files instead. The cases
// share no state, so rows can be added or reordered freely.
std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A JPEG's start with the given segments (marker byte, payload), then the first scan.
std::string Jpeg(std::initializer_list<std::pair<int, std::string>> segments) {
  std::string out = "\xFF\xD8";
  for (const auto& [marker, payload] : segments) {
    // A JPEG segment's length counts its own two bytes but not the marker: the 4-byte "JFIF"
    // payload is stored as 6.
    const size_t length = payload.size() + 2;
    out += {'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
    out += payload;
  }
  // The scan header's length of 8 covers itself and the six zeros. The explicit 4 keeps the
  // literal from ending at its zero byte.
  return out + std::string("\xFF\xDA\x00\x08", 4) + std::string(6, '\0');
}

// A PNG's start with the given chunks (type, data; the CRCs are not read), then IDAT.
std::string Png(std::initializer_list<std::pair<std::string, std::string>> chunks) {
  std::string out("\x89PNG\r\n\x1A\n", 8);
  const auto chunk = [&](const std::string& type, const std::string& data) {
    // The length covers the data alone, not the type or the four zero bytes standing in the CRC's
    // place.
    out += Be32(static_cast<uint32_t>(data.size())) + type + data + std::string(4, '\0');
  };
  chunk("IHDR", std::string(13, '\0'));
  for (const auto& [type, data] : chunks) chunk(type, data);
  chunk("IDAT", "x");
  return out;
}

// Takes white, red, green and blue as x, y pairs, the order cHRM stores them. Adding 0.5 rounds,
// so 0.3127 becomes 31270 even if the product falls just below it.
std::string Chrm(std::initializer_list<double> xy) {
  std::string out;
  for (double v : xy) out += Be32(static_cast<uint32_t>(v * 100000 + 0.5));
  return out;
}

TEST(PictureLibraryNeed, TellsByContent) {
  // Long enough that the case cut at 1000 bytes ends inside this segment; the profile's segment
  // would start only at byte 3012.
  const std::string exif = std::string("Exif\0\0", 6) + std::string(3000, 'e');
  // The 14 bytes are the zero-terminated identifier, then chunk number 1 of 1.
  const std::string icc = std::string("ICC_PROFILE\0\x01\x01", 14) + "profile";
  const std::string srgbPrimaries = Chrm({0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06});
  const std::string p3Primaries = Chrm({0.3127, 0.3290, 0.68, 0.32, 0.265, 0.69, 0.15, 0.06});
  struct Case {
    const char* what;
    std::string head;
    PictureLibraryNeed need;
  };
  const Case cases[] = {
      {"plain JPEG", Jpeg({{0xE0, "JFIF"}}), PictureLibraryNeed::kNone},
      {"JPEG with EXIF, then an ICC profile", Jpeg({{0xE1, exif}, {0xE2, icc}}), PictureLibraryNeed::kColour},
      {"JPEG with an APP2 that is no profile", Jpeg({{0xE2, "FPXR"}}), PictureLibraryNeed::kNone},
      {"JPEG whose profile follows the scan (not read)", Jpeg({}) + std::string("\xFF\xE2\x00\x10", 4) + icc, PictureLibraryNeed::kNone},
      {"JPEG cut inside its EXIF", Jpeg({{0xE1, exif}, {0xE2, icc}}).substr(0, 1000), PictureLibraryNeed::kNone},
      {"plain PNG", Png({}), PictureLibraryNeed::kNone},
      {"PNG with gAMA 1/2.2", Png({{"gAMA", Be32(45455)}}), PictureLibraryNeed::kNone},
      {"PNG with gAMA 1.0", Png({{"gAMA", Be32(100000)}}), PictureLibraryNeed::kColour},
      {"PNG with iCCP", Png({{"iCCP", std::string("P3\0\0", 4) + "zz"}}), PictureLibraryNeed::kColour},
      {"PNG with sRGB and iCCP (sRGB wins)", Png({{"iCCP", "x"}, {"sRGB", "\0"}}), PictureLibraryNeed::kNone},
      {"PNG with sRGB's cHRM", Png({{"cHRM", srgbPrimaries}}), PictureLibraryNeed::kNone},
      {"PNG with P3 cHRM", Png({{"cHRM", p3Primaries}}), PictureLibraryNeed::kColour},
      {"PNG with gAMA after its pixels (not read)", Png({}) + Be32(4) + "gAMA" + Be32(100000), PictureLibraryNeed::kNone},
      {"WebP", Fixture("quarters.webp"), PictureLibraryNeed::kDecoder},
      {"HEIC", Fixture("quarters_p3.heic"), PictureLibraryNeed::kDecoder},
      {"AVIF", Fixture("quarters.avif"), PictureLibraryNeed::kDecoder},
      {"BMP", "BM" + std::string(60, '\0'), PictureLibraryNeed::kNone},
      {"garbage", "not a picture at all", PictureLibraryNeed::kNone},
      {"empty", "", PictureLibraryNeed::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::PictureLibraryNeedOf(c.head), c.need) << c.what;
}

}  // namespace
