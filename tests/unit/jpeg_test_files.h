// JPEG files for the picture tests, written by libjpeg itself. GreyPhotoJpeg makes a photo
// of any declared size that costs almost nothing: grey baseline, the headers of a small
// file (standard Huffman tables) with the size changed, then scan data in which every
// block holds mid-grey. Each block is the DC code of "no change" (00) and the end-of-block
// code (1010), so four blocks fill three bytes, and a 108-megapixel photo is 1.3 MB.
#pragma once
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace picture_test {

// A `width` x `height` JPEG of `components` values a pixel in `space`: `configure` changes
// the settings after libjpeg's defaults, `fillRow(y, row)` gives each row.
inline std::string EncodeJpeg(unsigned width, unsigned height, int components, J_COLOR_SPACE space,
                              const std::function<void(jpeg_compress_struct&)>& configure,
                              const std::function<void(unsigned, unsigned char*)>& fillRow) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  configure(info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(width) * components);
  while (info.next_scanline < info.image_height) {
    fillRow(info.next_scanline, row.data());
    unsigned char* rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string out(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

// `blocks` blocks of scan data; by default as many as the declared size has.
inline std::string GreyPhotoJpeg(unsigned width, unsigned height, uint64_t blocks = 0) {
  if (blocks == 0) blocks = static_cast<uint64_t>((width + 7) / 8) * ((height + 7) / 8);
  std::string file = EncodeJpeg(
      8, 8, 1, JCS_GRAYSCALE, [](jpeg_compress_struct&) {},
      [](unsigned, unsigned char* row) { std::fill(row, row + 8, static_cast<unsigned char>(128)); });
  const size_t sof = file.find("\xFF\xC0"), sos = file.find("\xFF\xDA");
  if (sof == std::string::npos || sos == std::string::npos) return std::string();
  file[sof + 5] = static_cast<char>(height >> 8);
  file[sof + 6] = static_cast<char>(height & 0xFF);
  file[sof + 7] = static_cast<char>(width >> 8);
  file[sof + 8] = static_cast<char>(width & 0xFF);
  const size_t scanData = sos + 2 + ((static_cast<unsigned char>(file[sos + 2]) << 8) | static_cast<unsigned char>(file[sos + 3]));
  file.resize(scanData);
  for (uint64_t i = 0; i < blocks / 4; ++i) file += "\x28\xA2\x8A";
  return file + "\xFF\xD9";
}

}  // namespace picture_test
