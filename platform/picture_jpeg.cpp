// JPEG decoding through libjpeg-turbo. Errors of the library come back through longjmp
// into this function, so a broken file ends in false instead of the library's exit().
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/files.h"
#include "platform/picture.h"

namespace platform {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info) {
  ErrorManager* manager = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}  // warnings are not shown to the user

}  // namespace

bool DecodeJpeg(std::string_view bytes, Bitmap& out) {
  if (bytes.size() < 4) return false;
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnJpegError;
  errors.base.output_message = OnJpegMessage;
  // Objects that must survive a longjmp are declared before setjmp and not changed after.
  Bitmap* volatile result = new Bitmap();
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    delete result;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Decoded straight into the bitmap's rows: blue, green, red and a fourth byte per pixel,
  // which is the layout of Color in memory (the fourth byte is cleared below).
  info.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  if (info.output_width == 0 || info.output_height == 0 ||
      static_cast<uint64_t>(info.output_width) * info.output_height > 64ull * 1024 * 1024 || info.output_components != 4) {
    jpeg_destroy_decompress(&info);
    delete result;
    return false;
  }
  // Every row is written: the library makes up rows a cut-off file lacks.
  *result = Bitmap(static_cast<int>(info.output_width), static_cast<int>(info.output_height), UninitializedPixels{});
  static_assert(sizeof(Color) == 4, "a pixel is four bytes");
  const size_t width = info.output_width;
  while (info.output_scanline < info.output_height) {
    Color* pixels = result->data() + static_cast<size_t>(info.output_scanline) * width;
    unsigned char* rows[1] = {reinterpret_cast<unsigned char*>(pixels)};
    jpeg_read_scanlines(&info, rows, 1);
    // The width is a local, so this loop neither reloads it nor misses being vectorised.
    for (size_t x = 0; x < width; ++x) pixels[x] &= 0xFFFFFF;
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  out = std::move(*result);
  delete result;
  return true;
}

bool DecodePicture(std::string_view bytes, Bitmap& out) {
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes, out);
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8)
    return DecodeJpeg(bytes, out);
  return false;
}

bool LoadPictureFile(const std::u16string& path, Bitmap& out) {
  // Read where the system keeps the file: a full-screen BMP is six megabytes, which a copy
  // would first have to fault into fresh memory.
  MappedFile file(path, 128u << 20);
  return DecodePicture(file.Bytes(), out);
}

}  // namespace platform
