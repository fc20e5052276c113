// What a picture may cost: the hostile files of a few kilobytes that declare huge pictures
// are refused from their headers (before the pixels are allocated or the data worked
// through), each with its reason; a progressive JPEG is held where the memory it needs fits
// the room the process has, and refused as too large where it does not.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless/headless_config.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_jpeg_limits.h"
#include "hostile_picture_files.h"
#include "jpeg_test_files.h"

namespace {

using platform::Bitmap;
using platform::PictureRefusal;
using picture_test::BlackOneBitPng;
using picture_test::ManyScanGreyJpeg;
using picture_test::TinyRleBmp;

class PictureCostTest : public testing::Test {
 protected:
  void SetUp() override { platform::headless::ResetConfig(); }
  void TearDown() override { platform::headless::ResetConfig(); }
};

// The hostile files: a few hundred kilobytes at most, each refused from what its header
// declares against its size (the decoders then allocate nothing and inflate nothing), or cut
// short within a bounded number of scans.
TEST_F(PictureCostTest, SmallFilesDeclaringHugePicturesAreRefusedFromTheirHeaders) {
  const std::string png = BlackOneBitPng(32768);
  EXPECT_LT(png.size(), 200u * 1024);
  const std::string scans = ManyScanGreyJpeg(1000, 499);
  const struct {
    const char* name;
    std::string file;
    PictureRefusal reason;
  } cases[] = {
      {"1-bit PNG of 32768 x 32768", png, PictureRefusal::kDamaged},
      {"run-length BMP declaring 8192 x 8192", TinyRleBmp(8192), PictureRefusal::kDamaged},
      {"grey progressive JPEG declaring 16000 x 16000 with 499 scans", ManyScanGreyJpeg(64, 499, 16000),
       PictureRefusal::kDamaged},
      {"grey progressive JPEG of 1000 x 1000 with 499 scans", scans, PictureRefusal::kDamaged},
  };
  for (const auto& c : cases) {
    Bitmap out;
    PictureRefusal why = PictureRefusal::kNone;
    EXPECT_FALSE(platform::DecodePicture(c.file, out, platform::PixelLayout::kThreeBytes, {1920, 1080}, &why)) << c.name;
    EXPECT_EQ(why, c.reason) << c.name;
    EXPECT_TRUE(out.empty()) << c.name;
    EXPECT_FALSE(platform::DecodePicture(c.file, out)) << c.name << ", whole";
  }
  // The same kinds within their bounds are shown: a black PNG of a few screens, a run-length
  // picture of a screen, the progressive photo with the scans libjpeg wrote.
  for (const std::string& file : {BlackOneBitPng(4096), TinyRleBmp(1024), ManyScanGreyJpeg(1000, 40)}) {
    Bitmap out;
    EXPECT_TRUE(platform::DecodePicture(file, out, platform::PixelLayout::kThreeBytes, platform::Size{1920, 1080}));
  }
}

// The memory a progressive file needs is its whole coefficient buffer: for a 108-megapixel
// photo with full colour resolution 12000 x 9000 samples of two bytes in each of three
// components, 648 MB. It is held where the room is (a 64-bit process on a machine of a few
// gigabytes) and refused as too large where it is not (a 32-bit process's address space).
TEST_F(PictureCostTest, AProgressivePhotoIsHeldWhereItsCoefficientsFitTheRoom) {
  std::string file = picture_test::EncodeJpeg(
      16, 16, 3, JCS_RGB,
      [](jpeg_compress_struct& info) {
        jpeg_simple_progression(&info);
        for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
      },
      [](unsigned, unsigned char* row) { std::fill(row, row + 48, static_cast<unsigned char>(90)); });
  const size_t sof = file.find("\xFF\xC2");
  const std::string sofPatch = {static_cast<char>(9000 >> 8), static_cast<char>(9000 & 0xFF),
                                static_cast<char>(12000 >> 8), static_cast<char>(12000 & 0xFF)};
  std::string big = file;
  big.replace(sof + 5, 4, sofPatch);
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(big.data()), static_cast<unsigned long>(big.size()));
  jpeg_read_header(&info, TRUE);
  EXPECT_EQ(platform::CoefficientBufferBytes(info), 1500ull * 1125 * 128 * 3);
  const uint64_t photoBytes = 27ull << 20;  // two bits a pixel
  platform::ChooseJpegScale(info, platform::Size{3840, 2160});
  EXPECT_EQ(info.output_width, 4500u);  // 3/8: the least that covers 3840 x 2160
  const uint64_t shown = static_cast<uint64_t>(info.output_width) * info.output_height;
  EXPECT_EQ(platform::JpegCostRefusal(info, photoBytes, shown, 3, 4ull << 30), PictureRefusal::kNone);
  EXPECT_EQ(platform::JpegCostRefusal(info, photoBytes, shown, 3, 600ull << 20), PictureRefusal::kTooLarge);
  EXPECT_EQ(platform::JpegCostRefusal(info, 2ull << 20, shown, 3, 4ull << 30), PictureRefusal::kDamaged);
  jpeg_destroy_decompress(&info);

  // Through the decoder, with the room the backend answers.
  const std::string real = ManyScanGreyJpeg(2000, 0);  // 4 MB of coefficients
  Bitmap out;
  PictureRefusal why = PictureRefusal::kNone;
  platform::headless::Config().memoryRoomBytes = 30ull << 20;
  EXPECT_FALSE(platform::DecodePicture(real, out, platform::PixelLayout::kThreeBytes, {}, &why));
  EXPECT_EQ(why, PictureRefusal::kTooLarge);
  platform::headless::Config().memoryRoomBytes = 64ull << 20;
  EXPECT_TRUE(platform::DecodePicture(real, out, platform::PixelLayout::kThreeBytes));
  EXPECT_EQ(out.width(), 2000);
}

// Each reason reaches the caller: what is no picture, what is cut off, what cannot be opened.
TEST_F(PictureCostTest, EachRefusalNamesItsReason) {
  const std::string jpeg = ManyScanGreyJpeg(64, 0);
  const struct {
    const char* name;
    std::string bytes;
    PictureRefusal reason;
  } cases[] = {
      {"a text file", "just some text", PictureRefusal::kUnknownKind},
      {"a GIF", "GIF89a\x01\x00\x01\x00", PictureRefusal::kUnknownKind},
      {"a JPEG cut inside its header", jpeg.substr(0, 40), PictureRefusal::kDamaged},
      {"a PNG signature alone", std::string("\x89PNG\r\n\x1A\n", 8), PictureRefusal::kDamaged},
      {"a BMP header alone", std::string("BM") + std::string(20, '\0'), PictureRefusal::kDamaged},
  };
  for (const auto& c : cases) {
    Bitmap out;
    PictureRefusal why = PictureRefusal::kNone;
    EXPECT_FALSE(platform::DecodePicture(c.bytes, out, platform::PixelLayout::kFourBytes, {}, &why)) << c.name;
    EXPECT_EQ(why, c.reason) << c.name;
  }
  Bitmap out;
  PictureRefusal why = PictureRefusal::kNone;
  EXPECT_FALSE(platform::LoadPictureFile(u"/nonexistent/folder/photo.jpg", out, platform::PixelLayout::kFourBytes, {}, &why));
  EXPECT_EQ(why, PictureRefusal::kCannotOpen);
}

}  // namespace
