// Picture decoding: BMP files of each pixel format the reader accepts, JPEG through
// libjpeg, and files it must refuse. Pixels come out as 0x00RRGGBB whatever the format.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/colors.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/text.h"

namespace {

using platform::Bitmap;
using platform::Color;
using platform::Rgb;

void Put16(std::string& s, size_t at, unsigned v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, size_t at, uint32_t v) {
  Put16(s, at, v & 0xFFFF);
  Put16(s, at + 2, v >> 16);
}

// A BMP with a 40-byte header. `pixelAt(x, y)` gives the colour of the picture's pixel
// (y = 0 is the top row); rows are stored bottom-up unless topDown.
std::string MakeBmp(int w, int h, int bits, bool topDown, const std::vector<Color>& palette,
                    const std::function<unsigned(int, int)>& valueAt) {
  const size_t rowBytes = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
  const size_t offset = 14 + 40 + palette.size() * 4;
  std::string s(offset + rowBytes * h, '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 2, static_cast<uint32_t>(s.size()));
  Put32(s, 10, static_cast<uint32_t>(offset));
  Put32(s, 14, 40);
  Put32(s, 18, static_cast<uint32_t>(w));
  Put32(s, 22, static_cast<uint32_t>(topDown ? -h : h));
  Put16(s, 26, 1);
  Put16(s, 28, static_cast<unsigned>(bits));
  Put32(s, 46, static_cast<uint32_t>(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) Put32(s, 54 + i * 4, palette[i]);  // B, G, R, 0
  for (int y = 0; y < h; ++y) {
    const size_t row = offset + rowBytes * static_cast<size_t>(topDown ? y : h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const unsigned v = valueAt(x, y);
      if (bits == 24 || bits == 32) {
        for (int c = 0; c < bits / 8; ++c) s[row + x * (bits / 8) + c] = static_cast<char>((v >> (8 * c)) & 0xFF);
      } else {
        const int perByte = 8 / bits, shift = 8 - bits * (1 + x % perByte);
        s[row + x / perByte] = static_cast<char>(s[row + x / perByte] | (v << shift));
      }
    }
  }
  return s;
}

Color Pattern(int x, int y) { return Rgb(static_cast<uint8_t>(40 * x), static_cast<uint8_t>(60 * y), 200); }

// The decoded picture has the given size and, pixel by pixel, the expected colours.
void ExpectPixels(const Bitmap& out, int w, int h, const std::function<Color(int, int)>& expected) {
  ASSERT_EQ(out.width(), w);
  ASSERT_EQ(out.height(), h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) EXPECT_EQ(out.At(x, y), expected(x, y)) << x << "," << y;
}

TEST(PictureBmp, EachPixelFormatDecodesToTheSamePixels) {
  // 5 x 3 leaves padding at the end of every 24-bit and sub-byte row.
  const int w = 5, h = 3;
  const std::vector<Color> palette = {Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)};
  struct Case {
    const char* name;
    int bits;
    bool topDown;
  } cases[] = {{"24-bit bottom-up", 24, false}, {"24-bit top-down", 24, true}, {"32-bit", 32, false},
               {"8-bit palette", 8, false},     {"4-bit palette", 4, false},    {"1-bit palette", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool paletted = c.bits <= 8;
    const int colours = c.bits == 1 ? 2 : 4;
    auto expected = [&](int x, int y) { return paletted ? palette[(x + y) % colours] : Pattern(x, y); };
    std::string file = MakeBmp(w, h, c.bits, c.topDown,
                               paletted ? std::vector<Color>(palette.begin(), palette.begin() + colours)
                                        : std::vector<Color>{},
                               [&](int x, int y) { return paletted ? unsigned((x + y) % colours) : Pattern(x, y); });
    Bitmap out;
    ASSERT_TRUE(platform::DecodePicture(file, out));
    ExpectPixels(out, w, h, expected);
  }
}

TEST(PictureBmp, DamagedFilesAreRefused) {
  const std::string good = MakeBmp(4, 4, 24, false, {}, [](int x, int y) { return Pattern(x, y); });
  std::string truncated = good.substr(0, good.size() - 5);
  std::string zeroWidth = good;
  Put32(zeroWidth, 18, 0);
  std::string oddBits = good;
  Put16(oddBits, 28, 16);
  for (const std::string* file : {&truncated, &zeroWidth, &oddBits}) {
    Bitmap out;
    EXPECT_FALSE(platform::DecodePicture(*file, out));
  }
}

// Picture files are read through a mapping of the file. A 24-bit picture 4 pixels wide has
// no row padding, so its top row's last pixel is the file's last three bytes.
TEST(PictureFile, LoadsFromDiskAndRefusesMissingEmptyAndOversizedFiles) {
  char tmpl[] = "/tmp/picture_test.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::u16string folder = platform::FromUtf8(tmpl);
  const std::u16string path = folder + u"\\背景.bmp", empty = folder + u"\\empty.bmp";
  const int w = 4, h = 3;
  ASSERT_TRUE(platform::WriteFileBytes(path, MakeBmp(w, h, 24, false, {}, [](int x, int y) { return Pattern(x, y); })));
  ASSERT_TRUE(platform::WriteFileBytes(empty, std::string()));

  Bitmap out;
  ASSERT_TRUE(platform::LoadPictureFile(path, out));
  ExpectPixels(out, w, h, Pattern);

  Bitmap refused;
  EXPECT_FALSE(platform::LoadPictureFile(folder + u"\\missing.bmp", refused));
  EXPECT_FALSE(platform::LoadPictureFile(empty, refused));
  EXPECT_TRUE(platform::MappedFile(path, 16).Bytes().empty());  // larger than the limit
  EXPECT_EQ(platform::MappedFile(path, 1u << 20).Bytes().substr(0, 2), "BM");
  std::system(("rm -rf " + std::string(tmpl)).c_str());
}

// A JPEG made with libjpeg itself: four 8 x 8 blocks of red, green, blue and white.
std::string MakeJpeg() {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = 32;
  info.image_height = 8;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  const unsigned char blocks[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  std::vector<unsigned char> row(32 * 3);
  for (int x = 0; x < 32; ++x)
    for (int c = 0; c < 3; ++c) row[x * 3 + c] = blocks[x / 8][c];
  while (info.next_scanline < info.image_height) {
    unsigned char* rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string out(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

TEST(PictureJpeg, ColoursComeOutInTheirChannelsAndBrokenFilesAreRefused) {
  const std::string file = MakeJpeg();
  Bitmap out;
  ASSERT_TRUE(platform::DecodePicture(file, out));
  ASSERT_EQ(out.width(), 32);
  ASSERT_EQ(out.height(), 8);
  const Color expected[4] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 255)};
  for (int block = 0; block < 4; ++block) {
    const Color got = out.At(block * 8 + 4, 4);
    EXPECT_EQ(got >> 24, 0u) << "block " << block;
    for (int shift = 0; shift <= 16; shift += 8)
      EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((expected[block] >> shift) & 0xFF), 8)
          << "block " << block << ", channel at bit " << shift;
  }

  Bitmap broken;
  EXPECT_FALSE(platform::DecodePicture(file.substr(0, 20), broken));  // cut inside the headers
  EXPECT_FALSE(platform::DecodePicture(std::string("\xFF\xD8\xFF\xE0 nonsense", 14), broken));
}

}  // namespace
