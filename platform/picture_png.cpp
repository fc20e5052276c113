// PNG decoding through libpng: every colour type and bit depth (palette, grey, 16-bit,
// with or without transparency) and interlaced files come out as 8-bit blue, green, red
// and alpha, which are then composited over black. Errors of the library come back through
// longjmp into this function, so a broken file ends in false.
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include <png.h>

#include "platform/picture.h"

namespace platform {
namespace {

struct Reader {
  std::string_view bytes;
  size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length) {
  Reader* reader = static_cast<Reader*>(png_get_io_ptr(png));
  if (length > reader->bytes.size() - reader->at) png_error(png, "the file ends early");
  std::memcpy(data, reader->bytes.data() + reader->at, length);
  reader->at += length;
}

// Errors end the decoding through the jump set in DecodePng; neither they nor warnings are
// printed.
void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// The value of one channel over black: the colour's share that the alpha lets through,
// rounded, on the stored values as Windows' own alpha blending does.
inline uint32_t OverBlack(uint32_t channel, uint32_t alpha) {
  const uint32_t v = channel * alpha + 128;
  return (v + (v >> 8)) >> 8;  // v / 255, rounded
}

}  // namespace

bool DecodePng(std::string_view bytes, Bitmap& out) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  Reader reader{bytes};
  // Objects that must survive a longjmp are declared before setjmp and not changed after.
  Bitmap* volatile result = new Bitmap();
  std::vector<png_bytep>* volatile rows = new std::vector<png_bytep>();
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    delete result;
    delete rows;
    return false;
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  // Sizes beyond the pixel limit are refused as soon as the header is read, before any
  // pixel memory is taken.
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || static_cast<uint64_t>(width) * height > kMaxPicturePixels)
    png_error(png, "the picture is too large");

  // Whatever is stored becomes 8-bit blue, green, red, alpha: the layout of Color in memory
  // with the alpha in its top byte.
  const png_byte colorType = png_get_color_type(png, info);
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, transparent colour to alpha
  png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // only where no alpha is stored or expanded
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) png_error(png, "unexpected pixel format");

  bool allocated = true;
  try {
    *result = Bitmap(static_cast<int>(width), static_cast<int>(height), UninitializedPixels{});
    rows->resize(height);
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) png_error(png, "out of memory");
  static_assert(sizeof(Color) == 4, "a pixel is four bytes");
  for (png_uint_32 y = 0; y < height; ++y)
    (*rows)[y] = reinterpret_cast<png_bytep>(result->data() + static_cast<size_t>(y) * width);
  // What follows the pixels (text, time, the end marker) is not needed, and not read.
  png_read_image(png, rows->data());
  png_destroy_read_struct(&png, &info, nullptr);

  Color* pixels = result->data();
  const size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; ++i) {
    const Color p = pixels[i];
    const uint32_t alpha = p >> 24;
    if (alpha == 0xFF) {
      pixels[i] = p & 0xFFFFFF;
    } else {
      pixels[i] = (OverBlack((p >> 16) & 0xFF, alpha) << 16) | (OverBlack((p >> 8) & 0xFF, alpha) << 8) |
                  OverBlack(p & 0xFF, alpha);
    }
  }
  out = std::move(*result);
  delete result;
  delete rows;
  return true;
}

}  // namespace platform
