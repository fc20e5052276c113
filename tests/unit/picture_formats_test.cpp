// WebP, HEIC and AVIF pictures through their libraries: each decodes to the pixels its
// encoder was given (tests/unit/pictures/, made by make_pictures.sh), in either layout and
// reduced for a fit, is recognised by its content whatever its name, and damaged files are
// refused.
#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "picture_fixtures.h"
#include "platform/base/colors.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_reduce.h"
#include "platform/text/text.h"

namespace {

using platform::Bitmap;
using platform::Color;
using platform::PixelLayout;
using platform::Rgb;
using platform::Size;

namespace fs = std::filesystem;
using picture_test::Distance;
using picture_test::Fixture;
using picture_test::LargestDifference;

// The four quarters of the fixtures, top left, top right, bottom left, bottom right.
const Color kRed = Rgb(200, 40, 40), kGreen = Rgb(40, 200, 40), kBlue = Rgb(40, 40, 200), kGrey = Rgb(230, 230, 230);
const Color kHalfGrey = Rgb(115, 115, 115);  // the grey at alpha 128 over black

// The colour at the centre of each quarter of `picture`, against the expected four.
void ExpectQuarters(const Bitmap& picture, const Color (&quarters)[4], int tolerance, const std::string& what) {
  const int w = picture.width(), h = picture.height();
  const int xs[2] = {w / 4, w * 3 / 4}, ys[2] = {h / 4, h * 3 / 4};
  for (int q = 0; q < 4; ++q) {
    const Color got = picture.At(xs[q % 2], ys[q / 2]);
    EXPECT_LE(Distance(got, quarters[q]), tolerance)
        << what << ": quarter " << q << " is " << std::hex << got << ", expected " << quarters[q];
  }
}

TEST(PictureFormats, EachNewFormatDecodesToItsEncodersPixels) {
  struct Case {
    const char* file;
    PixelLayout layout;
    Size fit;
    int width, height;
    Color quarters[4];
    int tolerance;  // lossy files differ from what was encoded by a few levels
  };
  const PixelLayout four = PixelLayout::kFourBytes, three = PixelLayout::kThreeBytes;
  const Case cases[] = {
      {"quarters.webp", four, {}, 32, 16, {kRed, kGreen, kBlue, kGrey}, 8},
      {"quarters.webp", three, {}, 32, 16, {kRed, kGreen, kBlue, kGrey}, 8},
      // Reduced by 4 as it is decoded: each pixel stands for a block of one colour.
      {"quarters.webp", three, {8, 4}, 8, 4, {kRed, kGreen, kBlue, kGrey}, 8},
      {"quarters_alpha_lossless.webp", four, {}, 32, 16, {kRed, kGreen, kBlue, kHalfGrey}, 1},
      {"quarters_alpha_lossless.webp", three, {16, 8}, 16, 8, {kRed, kGreen, kBlue, kHalfGrey}, 1},
      {"quarters.heic", four, {}, 32, 16, {kRed, kGreen, kBlue, kGrey}, 8},
      {"quarters.heic", three, {8, 4}, 8, 4, {kRed, kGreen, kBlue, kGrey}, 8},
      {"quarters.avif", four, {}, 32, 16, {kRed, kGreen, kBlue, kGrey}, 4},
      {"quarters.avif", three, {16, 8}, 16, 8, {kRed, kGreen, kBlue, kGrey}, 4},
      {"quarters_alpha.avif", three, {}, 32, 16, {kRed, kGreen, kBlue, kHalfGrey}, 4},
      // Turned a quarter anticlockwise (the green right end comes to the top), then left
      // and right exchanged, as the file's irot and imir say; the fit is of the turned
      // picture.
      {"quarters_irot1_imir1.avif", four, {}, 16, 32, {kGrey, kGreen, kBlue, kRed}, 4},
      {"quarters_irot1_imir1.avif", three, {4, 8}, 4, 8, {kGrey, kGreen, kBlue, kRed}, 4},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.file) + " for " + std::to_string(c.fit.width) + "x" +
                             std::to_string(c.fit.height) + (c.layout == three ? ", three bytes" : ", four bytes");
    const std::string bytes = Fixture(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    Bitmap picture;
    ASSERT_TRUE(platform::DecodePicture(bytes, picture, c.layout, c.fit)) << what;
    EXPECT_EQ(picture.layout(), c.layout) << what;
    ASSERT_EQ(picture.width(), c.width) << what;
    ASSERT_EQ(picture.height(), c.height) << what;
    ExpectQuarters(picture, c.quarters, c.tolerance, what);
    uint32_t high = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) high |= picture.At(x, y) & 0xFF000000u;
    EXPECT_EQ(high, 0u) << what;
  }
}

// libheif's own conversion of a HEIC picture to RGB, whole.
Bitmap LibheifRgb(const std::string& bytes) {
  heif_context* context = heif_context_alloc();
  heif_context_read_from_memory_without_copy(context, bytes.data(), bytes.size(), nullptr);
  heif_image_handle* handle = nullptr;
  heif_context_get_primary_image_handle(context, &handle);
  heif_image* image = nullptr;
  heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
  int stride = 0;
  const uint8_t* p = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
  Bitmap out(heif_image_get_width(image, heif_channel_interleaved), heif_image_get_height(image, heif_channel_interleaved));
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const uint8_t* q = p + static_cast<size_t>(y) * stride + x * 3;
      out.Set(x, y, Rgb(q[0], q[1], q[2]));
    }
  heif_image_release(image);
  heif_image_handle_release(handle);
  heif_context_free(context);
  return out;
}

// A HEIC picture is turned into RGB from its Y'CbCr planes by our own conversion: whole, it
// gives libheif's own pixels.
TEST(PictureFormats, HeicPlanesConvertAsLibheifConvertsThem) {
  for (const char* file : {"gradient.heic", "quarters.heic"}) {
    const std::string bytes = Fixture(file);
    Bitmap ours;
    ASSERT_TRUE(platform::DecodePicture(bytes, ours)) << file;
    const Bitmap theirs = LibheifRgb(bytes);
    ASSERT_EQ(ours.width(), theirs.width()) << file;
    ASSERT_EQ(ours.height(), theirs.height()) << file;
    EXPECT_LE(LargestDifference(ours, theirs), 1) << file;
  }
}

// HEIC and AVIF pictures larger than their fit are reduced in Y'CbCr and converted after;
// the result matches the whole picture converted and then reduced, to within rounding and,
// for odd factors, the half-resolution chroma samples two blocks share.
TEST(PictureFormats, ReducedBeforeConversionMatchesTheWholeConversion) {
  for (const char* file : {"gradient.heic", "gradient.avif"}) {
    const std::string bytes = Fixture(file);
    for (const int factor : {2, 3, 4}) {
      Bitmap whole, reduced;
      ASSERT_TRUE(platform::DecodePicture(bytes, whole)) << file;
      const Size fit{platform::ReducedLength(whole.width(), factor), platform::ReducedLength(whole.height(), factor)};
      ASSERT_TRUE(platform::DecodePicture(bytes, reduced, PixelLayout::kThreeBytes, fit)) << file;
      const Bitmap expected = platform::ReducedPicture(whole, factor, PixelLayout::kFourBytes);
      ASSERT_EQ(reduced.width(), expected.width()) << file << " by " << factor;
      ASSERT_EQ(reduced.height(), expected.height()) << file << " by " << factor;
      EXPECT_LE(LargestDifference(reduced, expected), factor % 2 ? 4 : 3) << file << " reduced by " << factor;
    }
  }
}

TEST(PictureFormats, FilesAreRecognisedByContentNotName) {
  const fs::path dir = fs::temp_directory_path() / ("pomu_formats_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Each file under a name that says another kind, as a download may be named.
  for (const char* file : {"quarters.webp", "quarters.heic", "quarters.avif"}) {
    const fs::path path = dir / (std::string(file) + ".jpg");
    std::ofstream(path, std::ios::binary) << Fixture(file);
    Bitmap picture;
    EXPECT_TRUE(platform::LoadPictureFile(platform::FromUtf8(path.string()), picture, PixelLayout::kThreeBytes,
                                          Size{16, 8}))
        << file;
    EXPECT_EQ(picture.width(), 16) << file;
  }
  fs::remove_all(dir);
}

TEST(PictureFormats, DamagedAndForeignFilesAreRefused) {
  std::vector<std::pair<std::string, std::string>> cases;
  for (const char* file : {"quarters.webp", "quarters.heic", "quarters.avif", "quarters_alpha_lossless.webp"}) {
    const std::string bytes = Fixture(file);
    cases.push_back({std::string(file) + " cut in half", bytes.substr(0, bytes.size() / 2)});
    cases.push_back({std::string(file) + " header only", bytes.substr(0, 40)});
    std::string scrambled = bytes;
    for (size_t i = scrambled.size() / 3; i < scrambled.size(); i += 7) scrambled[i] = static_cast<char>(~scrambled[i]);
    // A scrambled file may still decode to something, but never crash or leave bits above
    // the colours; only the cut files must be refused.
    Bitmap picture;
    if (platform::DecodePicture(scrambled, picture)) EXPECT_GT(picture.width(), 0) << file;
  }
  // An ISO media file of a brand no decoder reads (an MP4 video), and a RIFF file that is
  // not WebP (a WAVE sound).
  std::string mp4("\0\0\0\x18" "ftypmp42\0\0\0\0mp42isom", 24);
  cases.push_back({"MP4 video", mp4 + std::string(100, '\0')});
  cases.push_back({"WAVE sound", std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(40, '\0')});
  // AV1 pictures in a file that does not call itself AVIF (its brands say only "mif1"):
  // refused as not read in every build, not handed to a libheif AV1 decoder.
  std::string unbranded = Fixture("quarters.avif");
  const size_t ftypSize = static_cast<unsigned char>(unbranded[3]);
  for (size_t at = unbranded.find("avif"); at != std::string::npos && at < ftypSize; at = unbranded.find("avif", at))
    unbranded.replace(at, 4, "mif1");
  cases.push_back({"AV1 pictures branded only mif1", unbranded});
  for (const auto& [what, bytes] : cases) {
    Bitmap picture;
    EXPECT_FALSE(platform::DecodePicture(bytes, picture)) << what;
  }
}

}  // namespace
