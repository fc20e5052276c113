// Colour management of pictures: a Display P3 patch stored in each container that can say
// so (JPEG APP2, PNG iCCP, WebP ICCP, the AVIF colour box's profile, HEIC's coded colour
// description) comes out as Little CMS converts it to sRGB; PNG's gAMA and cHRM are
// honoured; pictures that say nothing, or say sRGB, are left exactly as decoded; and
// profiles that cannot be used leave the picture as it is.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <lcms2.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "jpeg_test_files.h"
#include "picture_fixtures.h"
#include "platform/base/colors.h"
#include "platform/pictures/icc_profile.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_colour.h"

namespace {

using platform::Bitmap;
using platform::Color;
using platform::PictureColour;
using platform::Rgb;

namespace fs = std::filesystem;
using picture_test::Channel;
using picture_test::Distance;
using picture_test::Fixture;
using picture_test::LargestDifference;

// What Little CMS itself makes of `picture`'s pixels in `profile`, in sRGB.
Bitmap LcmsToSrgb(const Bitmap& picture, const std::string& profile) {
  cmsHPROFILE source = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHTRANSFORM transform = cmsCreateTransform(source, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
  Bitmap out(picture.width(), picture.height());
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const Color c = picture.At(x, y);
      const uint8_t in[3] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
      uint8_t converted[3];
      cmsDoTransform(transform, in, converted, 1);
      out.Set(x, y, Rgb(converted[0], converted[1], converted[2]));
    }
  }
  cmsDeleteTransform(transform);
  cmsCloseProfile(srgb);
  cmsCloseProfile(source);
  return out;
}

// An 8-bit RGB PNG of `pixels` (w x h) with whatever `addChunks` sets.
std::string EncodePng(int w, int h, const std::vector<Color>& pixels,
                      const std::function<void(png_structp, png_infop)>& addChunks) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, [](png_structp, png_const_charp) {});
  png_infop info = png_create_info_struct(png);
  // Chunks that contradict each other are written all the same, as some tools do.
  png_set_benign_errors(png, 1);
  std::string out;
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), length);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  addChunks(png, info);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Color c = pixels[static_cast<size_t>(y) * w + x];
      row[x * 3] = static_cast<png_byte>(c >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(c >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A JPEG with `profile` in one APP2 marker right after its start marker.
std::string WithIccMarker(const std::string& jpeg, const std::string& profile) {
  std::string marker = std::string("\xFF\xE2", 2);
  const size_t length = 2 + 14 + profile.size();
  marker += static_cast<char>(length >> 8);
  marker += static_cast<char>(length & 0xFF);
  marker += std::string("ICC_PROFILE\0\x01\x01", 14);
  marker += profile;
  return jpeg.substr(0, 2) + marker + jpeg.substr(2);
}

// A lossless WebP's image chunk wrapped in an extended header that announces a profile,
// with the ICCP chunk before it, as libwebp's muxer lays them out.
std::string WithIccChunk(const std::string& webp, const std::string& profile, int width, int height) {
  const auto le = [](uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  const std::string image = webp.substr(12);  // the VP8L chunk of a simple file
  std::string body = "WEBP";
  body += "VP8X" + le(10, 4) + le(0x20 | 0x10, 1) + std::string(3, '\0') + le(width - 1, 3) + le(height - 1, 3);
  body += "ICCP" + le(static_cast<uint32_t>(profile.size()), 4) + profile;
  if (profile.size() % 2) body += '\0';
  body += image;
  return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

const std::vector<Color> kPatch = {Rgb(200, 40, 40), Rgb(255, 0, 0), Rgb(40, 200, 40), Rgb(40, 40, 200),
                                   Rgb(128, 128, 128), Rgb(250, 180, 120), Rgb(10, 20, 30), Rgb(255, 255, 255)};

std::string PatchJpeg() {
  return picture_test::EncodeJpeg(
      4, 2, 3, JCS_RGB,
      [](jpeg_compress_struct& info) {
        jpeg_set_quality(&info, 100, TRUE);
        for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
      },
      [](unsigned y, unsigned char* row) {
        for (int x = 0; x < 4; ++x) {
          const Color c = kPatch[y * 4 + x];
          row[x * 3] = static_cast<unsigned char>(c >> 16);
          row[x * 3 + 1] = static_cast<unsigned char>(c >> 8);
          row[x * 3 + 2] = static_cast<unsigned char>(c);
        }
      });
}

TEST(PictureColour, DisplayP3InEachContainerComesOutAsLcmsConvertsIt) {
  const std::string p3 = Fixture("display_p3.icc");
  ASSERT_FALSE(p3.empty());
  const std::string plainPng = EncodePng(4, 2, kPatch, [](png_structp, png_infop) {});
  const std::string taggedPng = EncodePng(4, 2, kPatch, [&](png_structp png, png_infop info) {
    png_set_iCCP(png, info, "Display P3", PNG_COMPRESSION_TYPE_BASE,
                 reinterpret_cast<png_const_bytep>(p3.data()), static_cast<png_uint_32>(p3.size()));
  });
  const std::string plainWebp = Fixture("quarters_alpha_lossless.webp");
  struct Case {
    const char* what;
    std::string plain, tagged;
  };
  const Case cases[] = {
      {"PNG iCCP", plainPng, taggedPng},
      {"JPEG APP2", PatchJpeg(), WithIccMarker(PatchJpeg(), p3)},
      {"WebP ICCP", plainWebp, WithIccChunk(plainWebp, p3, 32, 16)},
      {"AVIF colour box (ICC)", Fixture("quarters.avif"), Fixture("quarters_p3.avif")},
      // The coded description: primaries 12 (P3, D65) with the sRGB curve, which is what
      // the profile describes.
      {"HEIC colour box (nclx)", Fixture("quarters.heic"), Fixture("quarters_p3.heic")},
  };
  for (const Case& c : cases) {
    for (const platform::PixelLayout layout : {platform::PixelLayout::kFourBytes, platform::PixelLayout::kThreeBytes}) {
      Bitmap plain, tagged;
      ASSERT_TRUE(platform::DecodePicture(c.plain, plain, layout)) << c.what;
      ASSERT_TRUE(platform::DecodePicture(c.tagged, tagged, layout)) << c.what;
      const Bitmap expected = LcmsToSrgb(plain, p3);
      EXPECT_LE(LargestDifference(tagged, expected), 1) << c.what;
      // P3's red is redder than sRGB's: the converted dark red is clearly another colour.
      EXPECT_GE(Distance(tagged.At(0, 0), plain.At(0, 0)), 10) << c.what;
    }
  }
}

// sRGB's curve, as PNG viewers apply it to linear values.
int SrgbEncoded(int linear) {
  const double v = linear / 255.0;
  const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(e * 255));
}

TEST(PictureColour, PngGammaAndChromaticitiesAreHonouredAndSrgbIsLeftAlone) {
  const double p3[8] = {0.3127, 0.3290, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060};
  const double srgb[8] = {0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
  const auto chrm = [](png_structp png, png_infop info, const double (&c)[8]) {
    png_set_cHRM(png, info, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
  };
  enum class Expect { kUntouched, kLinearToSrgb, kP3 };
  struct Case {
    const char* what;
    std::function<void(png_structp, png_infop)> chunks;
    Expect expect;
  };
  const Case cases[] = {
      {"no colour chunks", [](png_structp, png_infop) {}, Expect::kUntouched},
      {"gAMA 1.0 (linear)", [](png_structp png, png_infop info) { png_set_gAMA_fixed(png, info, 100000); },
       Expect::kLinearToSrgb},
      {"gAMA 1/2.2 alone", [](png_structp png, png_infop info) { png_set_gAMA_fixed(png, info, 45455); },
       Expect::kUntouched},
      {"gAMA 1/2.2 with sRGB's cHRM",
       [&](png_structp png, png_infop info) {
         png_set_gAMA_fixed(png, info, 45455);
         chrm(png, info, srgb);
       },
       Expect::kUntouched},
      {"sRGB chunk wins over gAMA 1.0",
       [](png_structp png, png_infop info) {
         png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
         png_set_gAMA_fixed(png, info, 100000);
       },
       Expect::kUntouched},
      {"P3's cHRM with gAMA 1/2.2",
       [&](png_structp png, png_infop info) {
         png_set_gAMA_fixed(png, info, 45455);
         chrm(png, info, p3);
       },
       Expect::kP3},
  };
  const std::string p3Profile = Fixture("display_p3.icc");
  Bitmap patch(4, 2);
  for (int i = 0; i < 8; ++i) patch.Set(i % 4, i / 4, kPatch[i]);
  for (const Case& c : cases) {
    Bitmap decoded;
    ASSERT_TRUE(platform::DecodePicture(EncodePng(4, 2, kPatch, c.chunks), decoded)) << c.what;
    switch (c.expect) {
      case Expect::kUntouched:
        EXPECT_EQ(LargestDifference(decoded, patch), 0) << c.what;
        break;
      case Expect::kLinearToSrgb:
        for (int i = 0; i < 8; ++i) {
          const Color got = decoded.At(i % 4, i / 4);
          for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(Channel(got, shift), SrgbEncoded(Channel(kPatch[i], shift)), 1) << c.what << " pixel " << i;
        }
        break;
      case Expect::kP3:
        EXPECT_LE(LargestDifference(decoded, LcmsToSrgb(patch, p3Profile)), 2) << c.what;
        break;
    }
  }
}

TEST(PictureColour, ProfilesThatCannotBeUsedLeaveThePictureAsDecoded) {
  Bitmap plain;
  ASSERT_TRUE(platform::DecodePicture(PatchJpeg(), plain));
  // A grey profile on colour pixels, a damaged profile, and the first bytes of a real one.
  cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
  cmsHPROFILE grey = cmsCreateGrayProfile(cmsD50_xyY(), curve);
  cmsFreeToneCurve(curve);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(grey, nullptr, &size);
  std::string greyProfile(size, '\0');
  cmsSaveProfileToMem(grey, greyProfile.data(), &size);
  cmsCloseProfile(grey);
  std::string damaged = Fixture("display_p3.icc");
  for (size_t i = 128; i < damaged.size(); ++i) damaged[i] = static_cast<char>(i * 37);
  for (const std::string& profile : {greyProfile, damaged, Fixture("display_p3.icc").substr(0, 100)}) {
    Bitmap decoded;
    ASSERT_TRUE(platform::DecodePicture(WithIccMarker(PatchJpeg(), profile), decoded));
    EXPECT_EQ(LargestDifference(decoded, plain), 0);
  }
}

TEST(PictureColour, CodedDescriptionsMapToPrimariesAndCurves) {
  struct Case {
    int primaries, transfer;
    bool srgb;
    PictureColour::Transfer curve;
    double redX;  // of the primaries, when not sRGB's
  };
  using T = PictureColour::Transfer;
  const Case cases[] = {
      {1, 13, true, T::kSrgb, 0},     // sRGB
      {1, 1, true, T::kSrgb, 0},      // BT.709 as encoders label sRGB pictures
      {2, 2, true, T::kSrgb, 0},      // unspecified
      {12, 13, false, T::kSrgb, 0.680},  // Display P3
      {9, 16, false, T::kSrgb, 0.708},   // BT.2020 primaries; the PQ curve is not shown as meant
      {9, 14, false, T::kBt709, 0.708},
      {1, 8, false, T::kPower, 0},    // linear light
  };
  for (const Case& c : cases) {
    const PictureColour colour = platform::ColourFromCodePoints(c.primaries, c.transfer);
    EXPECT_EQ(colour.IsSrgb(), c.srgb) << c.primaries << "/" << c.transfer;
    EXPECT_EQ(colour.transfer, c.curve) << c.primaries << "/" << c.transfer;
    if (c.redX > 0) {
      ASSERT_TRUE(colour.primaries.has_value()) << c.primaries;
      EXPECT_DOUBLE_EQ(colour.primaries->redX, c.redX);
    }
  }
}

TEST(PictureColour, WebpProfileIsFoundOnlyInsideItsChunks) {
  const std::string p3 = Fixture("display_p3.icc");
  const std::string tagged = WithIccChunk(Fixture("quarters_alpha_lossless.webp"), p3, 32, 16);
  EXPECT_EQ(platform::WebpIccProfile(tagged), p3);
  EXPECT_EQ(platform::WebpIccProfile(Fixture("quarters.webp")), "");
  // Cut inside the profile's chunk: its length reaches beyond the bytes, so there is none.
  EXPECT_EQ(platform::WebpIccProfile(tagged.substr(0, 60)), "");
}

}  // namespace
