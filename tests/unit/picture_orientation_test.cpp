// Photos shown upright: the EXIF orientation read from JPEG (APP1) and PNG (eXIf) turns the
// decoded picture, after its reduction for the fit. The expected pictures are built from
// the two turns the EXIF standard names (a quarter turn clockwise and a left-right mirror),
// not from the decoder's own table.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/colors.h"
#include "platform/pictures/exif_orientation.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_orientation.h"
#include "jpeg_test_files.h"

namespace {

using platform::Bitmap;
using platform::Color;
using platform::Rgb;

// TIFF data holding one directory with the orientation tag (and one other tag before it).
std::string ExifTiff(int orientation, bool bigEndian, uint16_t type = 3) {
  std::string t;
  auto u16 = [&](unsigned v) {
    if (bigEndian) t += {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
    else t += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  };
  auto u32 = [&](uint32_t v) {
    if (bigEndian) { u16(v >> 16); u16(v & 0xFFFF); }
    else { u16(v & 0xFFFF); u16(v >> 16); }
  };
  t += bigEndian ? "MM" : "II";
  u16(42);
  u32(8);
  u16(2);  // entries
  u16(0x010F), u16(2), u32(4), u32(0);  // a camera maker's name, not ours
  u16(0x0112), u16(type), u32(1), u16(static_cast<unsigned>(orientation)), u16(0);
  u32(0);  // no next directory
  return t;
}

// The stored picture: 3 x 2 blocks of 8 pixels, each block its own colour.
const Color kBlockColours[2][3] = {{Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255)},
                                   {Rgb(255, 255, 0), Rgb(255, 255, 255), Rgb(0, 0, 0)}};
using Grid = std::vector<std::vector<Color>>;  // [row][column]

Grid StoredGrid() { return {{kBlockColours[0], kBlockColours[0] + 3}, {kBlockColours[1], kBlockColours[1] + 3}}; }
Grid TurnClockwise(const Grid& g) {
  Grid out(g[0].size(), std::vector<Color>(g.size()));
  for (size_t y = 0; y < g.size(); ++y)
    for (size_t x = 0; x < g[0].size(); ++x) out[x][g.size() - 1 - y] = g[y][x];
  return out;
}
Grid MirrorLeftRight(Grid g) {
  for (auto& row : g) std::reverse(row.begin(), row.end());
  return g;
}
Grid Turned(Grid g, int quarters) {
  for (int i = 0; i < quarters; ++i) g = TurnClockwise(g);
  return g;
}
// What EXIF says each value shows, as turns clockwise, some after a left-right mirror:
// 2 mirrored, 3 turned 180, 4 mirrored and turned 180, 5 mirrored and turned 270,
// 6 turned 90, 7 mirrored and turned 90, 8 turned 270.
Grid UprightGrid(int orientation) {
  const Grid g = StoredGrid(), mirrored = MirrorLeftRight(g);
  switch (orientation) {
    case 2: return mirrored;
    case 3: return Turned(g, 2);
    case 4: return Turned(mirrored, 2);
    case 5: return Turned(mirrored, 3);
    case 6: return Turned(g, 1);
    case 7: return Turned(mirrored, 1);
    case 8: return Turned(g, 3);
    default: return g;
  }
}

std::string JpegWithExif(int orientation) {
  const auto configure = [](jpeg_compress_struct& info) {
    jpeg_set_quality(&info, 100, TRUE);
    for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  };
  std::string file = picture_test::EncodeJpeg(24, 16, 3, JCS_RGB, configure, [](unsigned y, unsigned char* row) {
    for (int x = 0; x < 24; ++x) {
      const Color c = kBlockColours[y / 8][x / 8];
      row[x * 3] = static_cast<unsigned char>(c >> 16);
      row[x * 3 + 1] = static_cast<unsigned char>(c >> 8);
      row[x * 3 + 2] = static_cast<unsigned char>(c);
    }
  });
  const std::string payload = std::string("Exif\0\0", 6) + ExifTiff(orientation, false);
  const size_t length = payload.size() + 2;
  const std::string app1 = std::string("\xFF\xE1") + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF);
  return file.insert(2, app1 + payload);
}

void AppendTo(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}
std::string PngWithExif(int orientation) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendTo, nullptr);
  png_set_IHDR(png, info, 24, 16, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::string exif = ExifTiff(orientation, true);
  png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()), reinterpret_cast<png_bytep>(exif.data()));
  png_write_info(png, info);
  std::vector<png_byte> row(24 * 3);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 24; ++x) {
      const Color c = kBlockColours[y / 8][x / 8];
      row[x * 3] = static_cast<png_byte>(c >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(c >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void ExpectGrid(const Bitmap& out, const Grid& expected, int block) {
  ASSERT_EQ(out.width(), static_cast<int>(expected[0].size()) * block);
  ASSERT_EQ(out.height(), static_cast<int>(expected.size()) * block);
  for (size_t by = 0; by < expected.size(); ++by) {
    for (size_t bx = 0; bx < expected[0].size(); ++bx) {
      const Color got = out.At(static_cast<int>(bx) * block + block / 2, static_cast<int>(by) * block + block / 2);
      for (int shift = 0; shift <= 16; shift += 8)
        EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((expected[by][bx] >> shift) & 0xFF), 8)
            << "block " << bx << "," << by;
    }
  }
}

TEST(PictureOrientation, EachExifOrientationShowsTheJpegAndPngUpright) {
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const struct {
      const char* kind;
      std::string file;
      platform::PixelLayout layout;
    } files[] = {{"JPEG", JpegWithExif(orientation), platform::PixelLayout::kThreeBytes},
                 {"PNG", PngWithExif(orientation), platform::PixelLayout::kFourBytes}};
    for (const auto& f : files) {
      SCOPED_TRACE(testing::Message() << f.kind << ", orientation " << orientation);
      Bitmap out;
      ASSERT_TRUE(platform::DecodePicture(f.file, out, f.layout));
      ExpectGrid(out, UprightGrid(orientation), 8);
      // Reduced for a fit first (by 4 here) and then turned: the turned picture still
      // covers the fit, which names the upright picture's sides.
      const bool quarter = orientation >= 5;
      const platform::Size fit = quarter ? platform::Size{4, 6} : platform::Size{6, 4};
      ASSERT_TRUE(platform::DecodePicture(f.file, out, f.layout, fit));
      ExpectGrid(out, UprightGrid(orientation), 2);
    }
  }
}

// The reader follows the TIFF layout of either byte order and answers 1 (as stored) for
// anything it cannot trust; it never reads outside the data (the fuzz program checks that
// on made-up data).
TEST(PictureOrientation, ExifReaderTakesBothByteOrdersAndIgnoresWhatItCannotTrust) {
  const std::string six = ExifTiff(6, false);
  const struct {
    const char* name;
    std::string data;
    int expected;
  } cases[] = {
      {"little-endian", six, 6},
      {"big-endian", ExifTiff(3, true), 3},
      {"after Exif\\0\\0", std::string("Exif\0\0", 6) + ExifTiff(8, true), 8},
      {"value beyond 8", ExifTiff(9, false), 1},
      {"value 0", ExifTiff(0, false), 1},
      {"not a SHORT", ExifTiff(6, false, 4), 1},
      {"cut inside the entry", six.substr(0, six.size() - 10), 1},
      {"no TIFF header", "JFIF" + six.substr(4), 1},
      {"directory beyond the data", six.substr(0, 4) + std::string("\xFF\xFF\x00\x00", 4) + six.substr(8), 1},
      {"empty", std::string(), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ExifOrientation(c.data), c.expected) << c.name;
}

}  // namespace
