// Picture decoding: BMP files of each pixel format the reader accepts, JPEG through
// libjpeg, PNG through libpng, and files it must refuse. Pixels come out as 0x00RRGGBB
// whatever the format.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/colors.h"
#include "platform/system/files.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_reduce.h"
#include "platform/text/text.h"
#include "jpeg_test_files.h"

namespace {

using platform::Bitmap;
using platform::Color;
using platform::Rgb;
using picture_test::EncodeJpeg;
using picture_test::GreyPhotoJpeg;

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
  Put16(oddBits, 28, 7);
  for (const std::string* file : {&truncated, &zeroWidth, &oddBits}) {
    Bitmap out;
    EXPECT_FALSE(platform::DecodePicture(*file, out));
  }
}

// Picture files are read from disk. A 24-bit picture 4 pixels wide has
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

// BMP files are decoded as they are read, a piece of rows at a time. Whatever the piece
// boundaries, the pixels equal those decoded from the whole bytes; files that need their
// whole bytes (run-length encoded, headers beyond the first bytes) still load, and a file
// cut short is refused.
TEST(PictureFile, BmpFilesReadPieceByPieceMatchTheirWholeBytes) {
  char tmpl[] = "/tmp/picture_test.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::u16string folder = platform::FromUtf8(tmpl);
  auto value = [](int x, int y) { return (static_cast<unsigned>(x) * 7u + static_cast<unsigned>(y) * 13u) & 0xFFFFFFu; };
  // 24-bit rows of 700 pixels are 2100 bytes: a piece holds 31 of them, so 100 rows take
  // four pieces, the last one short. A 1-bit picture of 9000 x 80 rows is 1128 bytes a row.
  std::string bigHeader = MakeBmp(40, 30, 24, false, {}, value);
  // A header declared 6000 bytes long (its tail unused) pushes the pixels past the first
  // bytes read for the headers.
  bigHeader.insert(54, std::string(6000 - 40, '\0'));
  Put32(bigHeader, 14, 6000);
  Put32(bigHeader, 10, 14 + 6000);
  std::string rle8 = MakeBmp(4, 2, 8, false, {Rgb(0, 0, 0), Rgb(255, 0, 0)}, [](int, int) { return 0u; });
  Put32(rle8, 30, 1);  // RLE8 from here on: two rows of four red pixels, then the end
  rle8.resize(14 + 40 + 8);
  rle8 += std::string("\x04\x01\x00\x00\x04\x01\x00\x01", 8);
  Put32(rle8, 10, 14 + 40 + 8);
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"24-bit bottom-up, four pieces", MakeBmp(700, 100, 24, false, {}, value)},
      {"24-bit top-down, four pieces", MakeBmp(700, 100, 24, true, {}, value)},
      {"32-bit", MakeBmp(300, 90, 32, false, {}, value)},
      {"1-bit wide rows", MakeBmp(9000, 80, 1, false, {Rgb(0, 0, 0), Rgb(255, 255, 255)},
                                  [](int x, int y) { return static_cast<unsigned>((x / 3 + y) & 1); })},
      {"headers beyond the first bytes", bigHeader},
      {"run-length encoded", rle8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = folder + u"\\picture.bmp";
    ASSERT_TRUE(platform::WriteFileBytes(path, c.file));
    Bitmap fromBytes, fromFile;
    ASSERT_TRUE(platform::DecodeBmp(c.file, fromBytes));
    ASSERT_TRUE(platform::LoadPictureFile(path, fromFile));
    ASSERT_EQ(fromFile.width(), fromBytes.width());
    ASSERT_EQ(fromFile.height(), fromBytes.height());
    EXPECT_TRUE(std::equal(fromFile.data(), fromFile.data() + size_t(fromFile.width()) * fromFile.height(),
                           fromBytes.data()));
    // Three bytes a pixel, as the background is loaded: the same pixels.
    Bitmap threeBytes;
    ASSERT_TRUE(platform::LoadPictureFile(path, threeBytes, platform::PixelLayout::kThreeBytes));
    ASSERT_EQ(threeBytes.layout(), platform::PixelLayout::kThreeBytes);
    ExpectPixels(threeBytes, fromBytes.width(), fromBytes.height(), [&](int x, int y) { return fromBytes.At(x, y); });
    // Cut off in its last piece, the file is refused rather than shown with made-up rows.
    if (c.file.size() > 1000 && c.file[30] == 0) {
      ASSERT_TRUE(platform::WriteFileBytes(path, c.file.substr(0, c.file.size() - 10)));
      Bitmap refused;
      EXPECT_FALSE(platform::LoadPictureFile(path, refused));
    }
  }
  std::system(("rm -rf " + std::string(tmpl)).c_str());
}

// A JPEG made with libjpeg itself: four 8 x 8 blocks of red, green, blue and white.
std::string MakeJpeg() {
  const unsigned char blocks[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  return EncodeJpeg(
      32, 8, 3, JCS_RGB, [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 100, TRUE); },
      [&](unsigned, unsigned char* row) {
        for (int x = 0; x < 32; ++x)
          for (int c = 0; c < 3; ++c) row[x * 3 + c] = blocks[x / 8][c];
      });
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

// A one-row-per-line BMP with bit-field masks: `header` is 40 (masks after it) or a later
// header (masks inside it), `compression` BI_RGB (0) or BI_BITFIELDS (3). `pixels` are the
// stored values, top row first.
std::string MakeMaskedBmp(int w, int h, int bits, uint32_t compression, uint32_t header, const uint32_t masks[3],
                          const std::vector<uint32_t>& pixels) {
  const size_t rowBytes = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
  const size_t offset = 14 + header + (compression == 3 && header == 40 ? 12 : 0);
  std::string s(offset + rowBytes * h, '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 10, static_cast<uint32_t>(offset));
  Put32(s, 14, header);
  Put32(s, 18, static_cast<uint32_t>(w));
  Put32(s, 22, static_cast<uint32_t>(h));
  Put16(s, 26, 1);
  Put16(s, 28, static_cast<unsigned>(bits));
  Put32(s, 30, compression);
  if (compression == 3)
    for (int i = 0; i < 3; ++i) Put32(s, 54 + 4 * i, masks[i]);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t at = offset + rowBytes * static_cast<size_t>(h - 1 - y) + static_cast<size_t>(x) * (bits / 8);
      const uint32_t v = pixels[static_cast<size_t>(y) * w + x];
      for (int c = 0; c < bits / 8; ++c) s[at + c] = static_cast<char>((v >> (8 * c)) & 0xFF);
    }
  return s;
}

TEST(PictureBmp, SixteenAndThirtyTwoBitPixelsFollowTheirMasks) {
  // Two rows of four pixels; the bottom row is the top one reversed, so row order shows.
  struct Case {
    const char* name;
    int bits;
    uint32_t compression, header;
    uint32_t masks[3];
    uint32_t top[4];
    Color expected[4];
  } cases[] = {
      {"16-bit 5-5-5 without masks", 16, 0, 40, {0, 0, 0}, {0x7C00, 0x03E0, 0x001F, 0xC210},
       {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(132, 132, 132)}},  // top bit unused
      {"16-bit 5-6-5 masks", 16, 3, 40, {0xF800, 0x07E0, 0x001F}, {0xF800, 0x07E0, 0x001F, 0x0400},
       {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(0, 130, 0)}},
      {"16-bit 5-5-5 masks in a version 5 header", 16, 3, 124, {0x7C00, 0x03E0, 0x001F}, {0x7C00, 0x0010, 0, 0x7FFF},
       {Rgb(255, 0, 0), Rgb(0, 0, 132), Rgb(0, 0, 0), Rgb(255, 255, 255)}},
      {"32-bit masks with red in the low byte", 32, 3, 40, {0x0000FF, 0x00FF00, 0xFF0000},
       {0x0000FF, 0x00FF00, 0xFF0000, 0x332211}, {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(0x11, 0x22, 0x33)}},
      {"32-bit 10-10-10 masks in a version 4 header", 32, 3, 108, {0x3FF00000, 0x000FFC00, 0x000003FF},
       {0x3FF00000, 0x000FFC00, 0x00000200, 0xC0000000},
       {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 128), Rgb(0, 0, 0)}},
      {"32-bit standard masks", 32, 3, 40, {0xFF0000, 0x00FF00, 0x0000FF}, {0xFF0000, 0x00FF00, 0x0000FF, 0x112233},
       {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(0x11, 0x22, 0x33)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> pixels = {c.top[0], c.top[1], c.top[2], c.top[3], c.top[3], c.top[2], c.top[1], c.top[0]};
    Bitmap out;
    ASSERT_TRUE(platform::DecodePicture(MakeMaskedBmp(4, 2, c.bits, c.compression, c.header, c.masks, pixels), out));
    ExpectPixels(out, 4, 2, [&](int x, int y) { return c.expected[y == 0 ? x : 3 - x]; });
  }
}

// A run-length encoded BMP of 6 x 4 pixels with a four-colour palette and the given data.
std::string MakeRleBmp(int bits, const std::string& data, bool topDown = false) {
  std::string s(14 + 40 + 16, '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 10, static_cast<uint32_t>(s.size()));
  Put32(s, 14, 40);
  Put32(s, 18, 6);
  Put32(s, 22, static_cast<uint32_t>(topDown ? -4 : 4));
  Put16(s, 26, 1);
  Put16(s, 28, static_cast<unsigned>(bits));
  Put32(s, 30, bits == 8 ? 1 : 2);
  Put32(s, 46, 4);
  const Color palette[4] = {Rgb(10, 20, 30), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)};
  for (int i = 0; i < 4; ++i) Put32(s, 54 + 4 * i, palette[i]);
  return s + data;
}

TEST(PictureBmp, RunLengthEncodedPicturesDecodeRunsCopiesAndSkips) {
  const Color k = platform::clBlack, p0 = Rgb(10, 20, 30), p1 = Rgb(255, 0, 0), p2 = Rgb(0, 255, 0), p3 = Rgb(0, 0, 255);
  // The same picture both ways: the bottom line 1 2 1 2 3 1 (RLE8: 1 1 1 2 3 0) from a run
  // and a copy; the next line 2 2, then a skip to the fifth pixel of the line above it,
  // then 3 3; then the end. Skipped pixels and the untouched top line stay black.
  const std::vector<Color> rle8Picture = {k, k, k, k, k, k, k, k, k, k, p3, p3, p2, p2, k, k, k, k, p1, p1, p1, p2, p3, p0};
  const std::vector<Color> rle4Picture = {k, k, k, k, k, k, k, k, k, k, p3, p3, p2, p2, k, k, k, k, p1, p2, p1, p2, p3, p1};
  struct Case {
    const char* name;
    int bits;
    std::string data;
    std::vector<Color> expected;
  } cases[] = {
      {"RLE8", 8, std::string("\x03\x01\x00\x03\x02\x03\x00\x00\x00\x00\x02\x02\x00\x02\x02\x01\x02\x03\x00\x01", 20),
       rle8Picture},
      {"RLE4", 4, std::string("\x03\x12\x00\x03\x23\x10\x00\x00\x02\x22\x00\x02\x02\x01\x02\x33\x00\x01", 18), rle4Picture},
      {"RLE8 cut off after the first line", 8, std::string("\x03\x01\x00\x03\x02\x03\x00\x00\x00\x00\x02", 11),
       {k, k, k, k, k, k, k, k, k, k, k, k, k, k, k, k, k, k, p1, p1, p1, p2, p3, p0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap out;
    ASSERT_TRUE(platform::DecodePicture(MakeRleBmp(c.bits, c.data), out));
    ExpectPixels(out, 6, 4, [&](int x, int y) { return c.expected[static_cast<size_t>(y) * 6 + x]; });
  }
}

TEST(PictureBmp, WhatWindowsDoesNotShowIsRefused) {
  const std::string rle8 = MakeRleBmp(8, std::string("\x03\x01\x00\x01", 4));
  std::string rleTopDown = MakeRleBmp(8, std::string("\x03\x01\x00\x01", 4), true);
  std::string rle8WithFourBits = rle8;
  Put16(rle8WithFourBits, 28, 4);
  std::string jpegInside = rle8;
  Put32(jpegInside, 30, 4);
  const uint32_t masks[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  std::string maskedTwentyFour = MakeMaskedBmp(4, 2, 32, 3, 40, masks, std::vector<uint32_t>(8, 0));
  Put16(maskedTwentyFour, 28, 24);
  const std::string masksCut = MakeMaskedBmp(1, 1, 16, 3, 40, masks, {0}).substr(0, 60);
  std::string twoBits = MakeBmp(4, 4, 4, false, {Rgb(1, 2, 3)}, [](int, int) { return 0u; });
  Put16(twoBits, 28, 2);
  const std::pair<const char*, const std::string*> files[] = {
      {"top-down RLE", &rleTopDown}, {"RLE8 of 4 bits", &rle8WithFourBits}, {"JPEG inside", &jpegInside},
      {"24 bits with masks", &maskedTwentyFour}, {"masks cut off", &masksCut}, {"2 bits", &twoBits}};
  for (const auto& [name, file] : files) {
    Bitmap out;
    EXPECT_FALSE(platform::DecodePicture(*file, out)) << name;
  }
}

// A 32 x 8 JPEG of four 8 x 8 blocks made with libjpeg itself. `blocks` are what is stored
// for each block, `components` values a pixel, in `inSpace`; the file's own colour space
// is `fileSpace`. `adobe` asks for Adobe's APP14 marker.
struct JpegRecipe {
  int components = 3;
  J_COLOR_SPACE inSpace = JCS_RGB, fileSpace = JCS_YCbCr;
  bool adobe = false, progressive = false;
  std::vector<std::vector<unsigned char>> blocks;
};
std::string MakeJpegOf(const JpegRecipe& r) {
  const auto configure = [&](jpeg_compress_struct& info) {
    jpeg_set_colorspace(&info, r.fileSpace);
    info.write_Adobe_marker = r.adobe ? TRUE : FALSE;
    jpeg_set_quality(&info, 100, TRUE);
    if (r.progressive) jpeg_simple_progression(&info);
  };
  return EncodeJpeg(32, 8, r.components, r.inSpace, configure, [&](unsigned, unsigned char* row) {
    for (int x = 0; x < 32; ++x)
      for (int c = 0; c < r.components; ++c) row[x * r.components + c] = r.blocks[x / 8][c];
  });
}

void ExpectBlocks(const Bitmap& out, const Color (&expected)[4]) {
  ASSERT_EQ(out.width(), 32);
  ASSERT_EQ(out.height(), 8);
  for (int block = 0; block < 4; ++block) {
    const Color got = out.At(block * 8 + 4, 4);
    EXPECT_EQ(got >> 24, 0u) << "block " << block;
    for (int shift = 0; shift <= 16; shift += 8)
      EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((expected[block] >> shift) & 0xFF), 8)
          << "block " << block << ", channel at bit " << shift;
  }
}

TEST(PictureJpeg, CmykAndYcckFilesShowTheirColours) {
  const Color expected[4] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(128, 128, 128)};
  // Inks for red, green, blue and a half grey from black ink alone.
  const std::vector<std::vector<unsigned char>> inks = {{0, 255, 255, 0}, {255, 0, 255, 0}, {255, 255, 0, 0}, {0, 0, 0, 127}};
  std::vector<std::vector<unsigned char>> inverted = inks;
  for (auto& block : inverted)
    for (auto& v : block) v = static_cast<unsigned char>(255 - v);
  struct Case {
    const char* name;
    J_COLOR_SPACE fileSpace;
    bool adobe;
    const std::vector<std::vector<unsigned char>>* blocks;
  } cases[] = {{"CMYK with Adobe's marker, inverted", JCS_CMYK, true, &inverted},
               {"YCCK with Adobe's marker, inverted", JCS_YCCK, true, &inverted},
               {"CMYK without the marker", JCS_CMYK, false, &inks}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JpegRecipe recipe;
    recipe.components = 4;
    recipe.inSpace = JCS_CMYK;
    recipe.fileSpace = c.fileSpace;
    recipe.adobe = c.adobe;
    recipe.blocks = *c.blocks;
    Bitmap out;
    ASSERT_TRUE(platform::DecodePicture(MakeJpegOf(recipe), out));
    ExpectBlocks(out, expected);
  }
  JpegRecipe grey;
  grey.components = 1;
  grey.inSpace = grey.fileSpace = JCS_GRAYSCALE;
  grey.blocks = {{0}, {85}, {170}, {255}};
  Bitmap out;
  ASSERT_TRUE(platform::DecodePicture(MakeJpegOf(grey), out));
  const Color greys[4] = {Rgb(0, 0, 0), Rgb(85, 85, 85), Rgb(170, 170, 170), Rgb(255, 255, 255)};
  ExpectBlocks(out, greys);
}

// A background is decoded three bytes a pixel: RGB files straight into those rows, CMYK
// files through a row of Colors. Either way the pixels are those of the four-byte decode.
TEST(PictureJpeg, ThreeBytesAPixelGiveTheSamePixels) {
  JpegRecipe cmyk;
  cmyk.components = 4;
  cmyk.inSpace = cmyk.fileSpace = JCS_CMYK;
  cmyk.adobe = true;
  cmyk.blocks = {{0, 255, 255, 0}, {255, 0, 255, 0}, {255, 255, 0, 0}, {0, 0, 0, 127}};
  JpegRecipe grey;
  grey.components = 1;
  grey.inSpace = grey.fileSpace = JCS_GRAYSCALE;
  grey.blocks = {{0}, {85}, {170}, {255}};
  const std::pair<const char*, std::string> files[] = {
      {"RGB", MakeJpeg()}, {"CMYK", MakeJpegOf(cmyk)}, {"grey", MakeJpegOf(grey)}};
  for (const auto& [name, file] : files) {
    SCOPED_TRACE(name);
    Bitmap four, three;
    ASSERT_TRUE(platform::DecodePicture(file, four));
    ASSERT_TRUE(platform::DecodePicture(file, three, platform::PixelLayout::kThreeBytes));
    EXPECT_EQ(three.layout(), platform::PixelLayout::kThreeBytes);
    ExpectPixels(three, four.width(), four.height(), [&](int x, int y) { return four.At(x, y); });
  }
  Bitmap broken;
  EXPECT_FALSE(platform::DecodePicture(MakeJpeg().substr(0, 20), broken, platform::PixelLayout::kThreeBytes));
}

// The start-of-frame marker of a progressive file with its declared size replaced: the data
// that follow no longer fit, as in a damaged file.
std::string WithDeclaredSize(std::string jpeg, unsigned width, unsigned height) {
  const size_t sof = jpeg.find("\xFF\xC2");
  EXPECT_NE(sof, std::string::npos);
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 0xFF);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

TEST(PictureJpeg, DamagedProgressiveFilesDecodeWithinTheirSizeAndHugeOnesAreRefused) {
  JpegRecipe recipe;
  recipe.progressive = true;
  recipe.blocks = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  const std::string file = MakeJpegOf(recipe);
  Bitmap out;
  ASSERT_TRUE(platform::DecodePicture(file, out));
  const Color expected[4] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 255)};
  ExpectBlocks(out, expected);

  // A few times its real size: decoded, the missing data made up by the library.
  ASSERT_TRUE(platform::DecodePicture(WithDeclaredSize(file, 64, 40), out));
  EXPECT_EQ(out.width(), 64);
  EXPECT_EQ(out.height(), 40);
  // Far beyond its data (257 million pixels from a few hundred bytes): refused, and the
  // output untouched.
  EXPECT_FALSE(platform::DecodePicture(WithDeclaredSize(file, 23320, 11024), out));
  EXPECT_EQ(out.width(), 64);
}

// A damaged progressive file can repeat scans without end; the decoder stops at a number of
// scans no encoder writes, and keeps decoding files with repeated scans below it.
TEST(PictureJpeg, EndlessScansAreCutShort) {
  JpegRecipe recipe;
  recipe.progressive = true;
  recipe.blocks = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  const std::string file = MakeJpegOf(recipe);
  const size_t firstScan = file.find("\xFF\xDA"), secondScan = file.find("\xFF\xDA", firstScan + 2);
  ASSERT_NE(secondScan, std::string::npos);
  const std::string scan = file.substr(firstScan, secondScan - firstScan);
  auto repeated = [&](int times) {
    std::string out = file.substr(0, secondScan);
    for (int i = 0; i < times; ++i) out += scan;
    return out + file.substr(secondScan);
  };
  Bitmap out;
  EXPECT_TRUE(platform::DecodePicture(repeated(50), out));
  EXPECT_FALSE(platform::DecodePicture(repeated(1000), out));
}

// PNG files written with libpng: `rows` are the stored bytes of each row.
struct PngRecipe {
  int width = 4, height = 2, colorType = PNG_COLOR_TYPE_RGB, bitDepth = 8;
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<png_byte> paletteAlpha;
  bool greyKey = false;
  png_color_16 key{};
  std::vector<std::vector<png_byte>> rows;
};
void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}
std::string MakePng(const PngRecipe& r) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    ADD_FAILURE() << "libpng could not write the test picture";
    png_destroy_write_struct(&png, &info);
    return std::string();
  }
  png_set_write_fn(png, &out, AppendToString, nullptr);
  png_set_IHDR(png, info, r.width, r.height, r.bitDepth, r.colorType,
               r.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!r.palette.empty()) png_set_PLTE(png, info, r.palette.data(), static_cast<int>(r.palette.size()));
  if (!r.paletteAlpha.empty())
    png_set_tRNS(png, info, r.paletteAlpha.data(), static_cast<int>(r.paletteAlpha.size()), nullptr);
  if (r.greyKey) png_set_tRNS(png, info, nullptr, 0, &r.key);
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  for (const auto& row : r.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PicturePng, EveryColourTypeComesOutOverBlack) {
  const Color k = platform::clBlack;
  struct Case {
    const char* name;
    PngRecipe recipe;
    std::vector<Color> expected;  // 4 x 2, top row first
  };
  std::vector<Case> cases;
  {
    Case c{"8-bit RGB, interlaced", {}, {}};
    c.recipe.width = 9;  // wider than one interlace block, so every pass holds pixels
    c.recipe.interlaced = true;
    for (int y = 0; y < 2; ++y) {
      std::vector<png_byte> row;
      for (int x = 0; x < 9; ++x) {
        const Color p = Pattern(x, y);
        row.insert(row.end(), {static_cast<png_byte>(p >> 16), static_cast<png_byte>(p >> 8), static_cast<png_byte>(p)});
        c.expected.push_back(p);
      }
      c.recipe.rows.push_back(row);
    }
    cases.push_back(c);
  }
  {
    Case c{"2-bit palette with alpha", {}, {}};
    c.recipe.colorType = PNG_COLOR_TYPE_PALETTE;
    c.recipe.bitDepth = 2;
    c.recipe.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};
    c.recipe.paletteAlpha = {255, 0, 128};  // the fourth entry is opaque
    c.recipe.rows = {{0x1B}, {0xE4}};       // 0 1 2 3 and 3 2 1 0
    c.expected = {Rgb(255, 0, 0), k, Rgb(0, 0, 128), Rgb(10, 20, 30), Rgb(10, 20, 30), Rgb(0, 0, 128), k, Rgb(255, 0, 0)};
    cases.push_back(c);
  }
  {
    Case c{"4-bit grey", {}, {}};
    c.recipe.colorType = PNG_COLOR_TYPE_GRAY;
    c.recipe.bitDepth = 4;
    c.recipe.rows = {{0x05, 0xAF}, {0xF0, 0x11}};
    c.expected = {k, Rgb(85, 85, 85), Rgb(170, 170, 170), Rgb(255, 255, 255),
                  Rgb(255, 255, 255), k, Rgb(17, 17, 17), Rgb(17, 17, 17)};
    cases.push_back(c);
  }
  {
    Case c{"8-bit grey with a transparent grey", {}, {}};
    c.recipe.colorType = PNG_COLOR_TYPE_GRAY;
    c.recipe.greyKey = true;
    c.recipe.key.gray = 200;
    c.recipe.rows = {{200, 100, 200, 255}, {1, 2, 3, 200}};
    c.expected = {k, Rgb(100, 100, 100), k, Rgb(255, 255, 255), Rgb(1, 1, 1), Rgb(2, 2, 2), Rgb(3, 3, 3), k};
    cases.push_back(c);
  }
  {
    Case c{"8-bit grey and alpha", {}, {}};
    c.recipe.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    c.recipe.rows = {{255, 255, 255, 128, 255, 0, 100, 255}, {0, 255, 200, 64, 50, 255, 255, 1}};
    c.expected = {Rgb(255, 255, 255), Rgb(128, 128, 128), k, Rgb(100, 100, 100),
                  k, Rgb(50, 50, 50), Rgb(50, 50, 50), Rgb(1, 1, 1)};
    cases.push_back(c);
  }
  {
    Case c{"16-bit RGB and alpha", {}, {}};
    c.recipe.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    c.recipe.bitDepth = 16;
    const std::vector<png_byte> opaqueRed = {0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF};
    const std::vector<png_byte> halfGreyHalfSeen = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
    const std::vector<png_byte> clearBlue = {0, 0, 0, 0, 0xFF, 0xFF, 0, 0};
    const std::vector<png_byte> lowBitsOnly = {0x00, 0xFF, 0x01, 0x00, 0x12, 0x34, 0xFF, 0xFF};
    std::vector<png_byte> top, bottom;
    for (const auto* p : {&opaqueRed, &halfGreyHalfSeen, &clearBlue, &lowBitsOnly}) top.insert(top.end(), p->begin(), p->end());
    for (const auto* p : {&lowBitsOnly, &clearBlue, &halfGreyHalfSeen, &opaqueRed}) bottom.insert(bottom.end(), p->begin(), p->end());
    c.recipe.rows = {top, bottom};
    c.expected = {Rgb(255, 0, 0), Rgb(64, 64, 64), k, Rgb(1, 1, 0x12), Rgb(1, 1, 0x12), k, Rgb(64, 64, 64), Rgb(255, 0, 0)};
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap out;
    ASSERT_TRUE(platform::DecodePicture(MakePng(c.recipe), out));
    ExpectPixels(out, c.recipe.width, 2, [&](int x, int y) { return c.expected[static_cast<size_t>(y) * c.recipe.width + x]; });
    Bitmap threeBytes;
    ASSERT_TRUE(platform::DecodePicture(MakePng(c.recipe), threeBytes, platform::PixelLayout::kThreeBytes));
    ExpectPixels(threeBytes, c.recipe.width, 2,
                 [&](int x, int y) { return c.expected[static_cast<size_t>(y) * c.recipe.width + x]; });
  }
}

TEST(PicturePng, DamagedAndHugeFilesAreRefused) {
  PngRecipe recipe;
  recipe.rows = {std::vector<png_byte>(12, 50), std::vector<png_byte>(12, 60)};
  const std::string good = MakePng(recipe);
  Bitmap out;
  ASSERT_TRUE(platform::DecodePicture(good, out));

  const size_t data = good.find("IDAT");
  ASSERT_NE(data, std::string::npos);
  const std::string cutInThePixels = good.substr(0, data + 8);
  std::string badChecksum = good;
  badChecksum[data + 6] = static_cast<char>(badChecksum[data + 6] ^ 0x40);
  // 30000 x 30000 declared, with a correct checksum over the changed header.
  std::string huge = good;
  for (size_t at : {16u, 20u}) {  // width, then height, big-endian
    huge[at] = 0;
    huge[at + 1] = 0;
    huge[at + 2] = static_cast<char>(30000 >> 8);
    huge[at + 3] = static_cast<char>(30000 & 0xFF);
  }
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17);
  for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
  const std::string signatureOnly = good.substr(0, 8);
  const std::pair<const char*, const std::string*> files[] = {
      {"cut in the pixels", &cutInThePixels}, {"bad checksum", &badChecksum}, {"huge", &huge}, {"signature only", &signatureOnly}};
  for (const auto& [name, file] : files) {
    Bitmap refused;
    EXPECT_FALSE(platform::DecodePicture(*file, refused)) << name;
    EXPECT_TRUE(refused.empty());
  }
}

TEST(PictureFormats, OnlyKnownSignaturesAreDecoded) {
  Bitmap out;
  for (const char* bytes : {"", "B", "GIF89a\x01\x00\x01\x00", "\x89PNX\r\n\x1A\n", "RIFF....WEBP"})
    EXPECT_FALSE(platform::DecodePicture(bytes, out)) << bytes;
}

}  // namespace

// Reduced decoding: a picture much larger than the size it is drawn at ("fit") is divided
// by the largest whole factor that still leaves it covering the fit in both directions.

TEST(PictureReduce, FactorIsTheLargestThatStillCoversTheFit) {
  struct Case {
    int64_t width, height;
    platform::Size fit;
    int limit, factor;
  } cases[] = {
      {8064, 6048, {0, 0}, 8, 1},            // no fit: full size
      {1920, 1080, {1920, 1080}, 8, 1},      // the shipped pictures on a full-HD screen
      {3838, 2160, {1920, 1080}, 8, 1},      // not twice the screen across: 1919 would not cover it
      {3839, 2160, {1920, 1080}, 8, 2},      // halves round up: 1920 covers it
      {8064, 6048, {1920, 1080}, 8, 4},      // a 48-megapixel photo
      {8064, 6048, {3840, 2160}, 8, 2},      // the same at 3840 x 2160
      {8064, 6048, {1080, 1920}, 8, 3},      // a portrait screen: the height decides
      {12000, 9000, {1920, 1080}, 8, 6},     // 108 megapixels (JPEG takes 4 of it)
      {16000, 12000, {1920, 1080}, 32768, 8},
      {32768, 32768, {1, 1}, 32768, 32768},  // down to one pixel, never below the fit
      {100, 100, {300, 300}, 8, 1},          // smaller than the fit: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " for " << c.fit.width << "x" << c.fit.height);
    EXPECT_EQ(platform::ReductionFactor(c.width, c.height, c.fit, c.limit), c.factor);
  }
}

// The block averages of a full-size picture, worked out pixel by pixel.
Bitmap BlockAverages(const Bitmap& full, int factor) {
  const int w = (full.width() + factor - 1) / factor, h = (full.height() + factor - 1) / factor;
  Bitmap out(w, h);
  for (int by = 0; by < h; ++by) {
    for (int bx = 0; bx < w; ++bx) {
      unsigned sums[3] = {0, 0, 0}, count = 0;
      for (int y = by * factor; y < std::min(full.height(), (by + 1) * factor); ++y) {
        for (int x = bx * factor; x < std::min(full.width(), (bx + 1) * factor); ++x, ++count) {
          sums[0] += platform::RedOf(full.At(x, y));
          sums[1] += platform::GreenOf(full.At(x, y));
          sums[2] += platform::BlueOf(full.At(x, y));
        }
      }
      auto average = [&](unsigned sum) { return static_cast<uint8_t>((sum + count / 2) / count); };
      out.Set(bx, by, Rgb(average(sums[0]), average(sums[1]), average(sums[2])));
    }
  }
  return out;
}

// BMP and PNG files are reduced as their rows are read (interlaced PNG and run-length BMP
// after a whole decode): each pixel is the average of its block, the blocks at the right
// and bottom edges cut short, from bytes and from files, in both layouts.
TEST(PictureReduce, BmpAndPngPixelsAreTheAveragesOfTheirBlocks) {
  auto value = [](int x, int y) { return (static_cast<unsigned>(x) * 37u + static_cast<unsigned>(y) * 91u) * 2654435761u & 0xFFFFFFu; };
  const std::vector<Color> palette = {Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(90, 90, 90)};
  std::string rle8 = MakeBmp(8, 4, 8, false, palette, [](int, int) { return 0u; });
  Put32(rle8, 30, 1);  // RLE8: rows of 3 red and 5 blue, then 8 grey, then the end (two rows black)
  rle8.resize(14 + 40 + palette.size() * 4);
  rle8 += std::string("\x03\x01\x05\x03\x00\x00\x08\x04\x00\x01", 10);
  PngRecipe withAlpha;
  withAlpha.width = 9;
  withAlpha.height = 7;
  withAlpha.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  for (int y = 0; y < withAlpha.height; ++y) {
    std::vector<png_byte> row;
    for (int x = 0; x < withAlpha.width; ++x) {
      const unsigned v = value(x, y);
      row.insert(row.end(), {static_cast<png_byte>(v), static_cast<png_byte>(v >> 8), static_cast<png_byte>(v >> 16),
                             static_cast<png_byte>(x * 30)});
    }
    withAlpha.rows.push_back(row);
  }
  PngRecipe interlaced = withAlpha;
  interlaced.interlaced = true;
  struct Case {
    const char* name;
    std::string file;
    platform::Size fit;
    int factor;
  } cases[] = {
      {"24-bit bottom-up", MakeBmp(37, 23, 24, false, {}, value), {9, 5}, 4},
      {"24-bit top-down, blocks across the pieces read", MakeBmp(700, 100, 24, true, {}, value), {233, 33}, 3},
      {"32-bit", MakeBmp(30, 20, 32, false, {}, value), {10, 7}, 3},
      {"8-bit palette", MakeBmp(25, 25, 8, false, palette, [](int x, int y) { return unsigned(x * y % 5); }), {5, 5}, 6},
      {"run-length encoded", rle8, {4, 2}, 2},
      {"PNG with alpha", MakePng(withAlpha), {3, 3}, 3},
      {"interlaced PNG", MakePng(interlaced), {3, 2}, 4},
  };
  char tmpl[] = "/tmp/picture_test.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::u16string path = platform::FromUtf8(tmpl) + u"\\picture";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap full;
    ASSERT_TRUE(platform::DecodePicture(c.file, full));
    const Bitmap expected = BlockAverages(full, c.factor);
    ASSERT_TRUE(platform::WriteFileBytes(path, c.file));
    for (auto layout : {platform::PixelLayout::kFourBytes, platform::PixelLayout::kThreeBytes}) {
      Bitmap fromBytes, fromFile;
      ASSERT_TRUE(platform::DecodePicture(c.file, fromBytes, layout, c.fit));
      ASSERT_TRUE(platform::LoadPictureFile(path, fromFile, layout, c.fit));
      EXPECT_EQ(fromFile.layout(), layout);
      ExpectPixels(fromBytes, expected.width(), expected.height(), [&](int x, int y) { return expected.At(x, y); });
      ExpectPixels(fromFile, expected.width(), expected.height(), [&](int x, int y) { return expected.At(x, y); });
    }
  }
  std::system(("rm -rf " + std::string(tmpl)).c_str());
}

// A 256 x 192 JPEG of 64-pixel squares in four colours.
std::string MakeSquaresJpeg() {
  const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  return EncodeJpeg(
      256, 192, 3, JCS_RGB, [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 95, TRUE); },
      [&](unsigned y, unsigned char* row) {
        for (unsigned x = 0; x < 256; ++x)
          for (int c = 0; c < 3; ++c) row[x * 3 + c] = colours[(x / 64 + y / 64) % 4][c];
      });
}

// JPEG is decoded scaled by 2, 4 or 8, the most that still covers the fit; the squares keep
// their colours and places, and a file read piece by piece gives the pixels of its bytes,
// whole or cut off.
TEST(PictureReduce, JpegIsDecodedScaledToCoverTheFit) {
  const std::string file = MakeSquaresJpeg();
  struct Case {
    platform::Size fit;
    int width, height;
  } cases[] = {{{0, 0}, 256, 192},  {{128, 96}, 128, 96}, {{129, 96}, 256, 192},
               {{64, 47}, 64, 48}, {{40, 24}, 64, 48},   {{1, 1}, 32, 24}};
  char tmpl[] = "/tmp/picture_test.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::u16string path = platform::FromUtf8(tmpl) + u"\\photo.jpg";
  const Color colours[4] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 255)};
  for (const std::string& bytes : {file, file.substr(0, file.size() * 2 / 3)}) {
    ASSERT_TRUE(platform::WriteFileBytes(path, bytes));
    const bool whole = bytes.size() == file.size();
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (whole ? "whole" : "cut off") << ", fit " << c.fit.width << "x" << c.fit.height);
      Bitmap four, three, fromFile;
      ASSERT_TRUE(platform::DecodePicture(bytes, four, platform::PixelLayout::kFourBytes, c.fit));
      ASSERT_TRUE(platform::DecodePicture(bytes, three, platform::PixelLayout::kThreeBytes, c.fit));
      ASSERT_TRUE(platform::LoadPictureFile(path, fromFile, platform::PixelLayout::kThreeBytes, c.fit));
      ASSERT_EQ(four.width(), c.width);
      ASSERT_EQ(four.height(), c.height);
      ExpectPixels(three, c.width, c.height, [&](int x, int y) { return four.At(x, y); });
      ExpectPixels(fromFile, c.width, c.height, [&](int x, int y) { return four.At(x, y); });
      if (!whole) continue;
      const int square = c.width / 4;
      for (int sy = 0; sy < 3; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const Color got = four.At(sx * square + square / 2, sy * square + square / 2), want = colours[(sx + sy) % 4];
          for (int shift = 0; shift <= 16; shift += 8)
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 12)
                << "square " << sx << "," << sy;
        }
      }
    }
  }
  std::system(("rm -rf " + std::string(tmpl)).c_str());
}

// Phones make photos beyond the 64 million pixels a whole decoded picture may have: a
// 108-megapixel photo is shown for its fit, read piece by piece from its file. A file too
// short for the size it declares (fewer bits than blocks) is refused at once, as is a side
// beyond 32768 pixels, and without a fit the photo is too large to decode whole.
TEST(PictureReduce, PhotosBeyondTheWholePictureLimitAreDecodedForTheirFit) {
  const uint64_t blocks = 1500 * 1125;  // 12000 x 9000 in 8 x 8 blocks
  const std::string photo = GreyPhotoJpeg(12000, 9000, blocks);
  char tmpl[] = "/tmp/picture_test.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::u16string path = platform::FromUtf8(tmpl) + u"\\photo.jpg";
  ASSERT_TRUE(platform::WriteFileBytes(path, photo));
  Bitmap out;
  ASSERT_TRUE(platform::LoadPictureFile(path, out, platform::PixelLayout::kThreeBytes, platform::Size{1400, 1000}));
  ASSERT_EQ(out.width(), 1500);
  ASSERT_EQ(out.height(), 1125);
  for (const auto& [x, y] : {std::pair{0, 0}, {749, 562}, {1499, 1124}}) EXPECT_EQ(out.At(x, y), Rgb(128, 128, 128));
  EXPECT_FALSE(platform::LoadPictureFile(path, out));  // whole: 108 million pixels

  const std::pair<const char*, std::string> refused[] = {
      {"cut to a tenth of a bit a block", GreyPhotoJpeg(12000, 9000, blocks / 80)},
      {"declaring 32768 x 32768 over 108 million pixels' data", GreyPhotoJpeg(32768, 32768, blocks)},
      {"a side beyond 32768", GreyPhotoJpeg(32769, 8)},
  };
  for (const auto& [name, file] : refused) {
    Bitmap none;
    EXPECT_FALSE(platform::DecodePicture(file, none, platform::PixelLayout::kThreeBytes, platform::Size{1920, 1080}))
        << name;
  }
  std::system(("rm -rf " + std::string(tmpl)).c_str());
}

// Every kind takes sides up to 32768 pixels and refuses longer ones.
TEST(PictureReduce, SidesUpTo32768PixelsAreAccepted) {
  PngRecipe wide;
  wide.colorType = PNG_COLOR_TYPE_GRAY;
  wide.bitDepth = 1;
  wide.height = 1;
  wide.width = 32768;
  wide.rows = {std::vector<png_byte>(4096, 0xF0)};
  PngRecipe wider = wide;
  wider.width = 32769;
  wider.rows = {std::vector<png_byte>(4097, 0xF0)};
  const std::vector<Color> blackWhite = {Rgb(0, 0, 0), Rgb(255, 255, 255)};
  auto stripes = [](int x, int) { return static_cast<unsigned>(x / 4 % 2 == 0); };
  const Color white = Rgb(255, 255, 255), grey = Rgb(128, 128, 128);
  const struct {
    const char* name;
    std::string file;
    bool accepted;
    Color first;
  } cases[] = {
      {"BMP 32768 wide", MakeBmp(32768, 1, 1, false, blackWhite, stripes), true, white},
      {"BMP 32769 wide", MakeBmp(32769, 1, 1, false, blackWhite, stripes), false, white},
      {"PNG 32768 wide", MakePng(wide), true, white},
      {"PNG 32769 wide", MakePng(wider), false, white},
      {"JPEG 32768 wide", GreyPhotoJpeg(32768, 8), true, grey},
  };
  for (const auto& c : cases) {
    Bitmap out;
    EXPECT_EQ(platform::DecodePicture(c.file, out), c.accepted) << c.name;
    if (!c.accepted) continue;
    EXPECT_EQ(out.width(), 32768) << c.name;
    EXPECT_EQ(out.At(0, 0), c.first) << c.name;
  }
}
