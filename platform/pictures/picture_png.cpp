// PNG decoding through libpng: every colour type and bit depth (palette, grey, 16-bit,
// with or without transparency) and interlaced files come out as 8-bit blue, green, red
// and alpha, which are then composited over black. Errors of the library come back through
// longjmp into this function, so a broken file ends in false. Files that are not
// interlaced are decoded a row at a time, straight into the picture or into its reduction
// for the fit; interlaced files fill their rows in seven passes, so they are decoded whole
// and then reduced. The work is bounded by the file's size: a file may declare no more
// pixels than deflate could plausibly have packed into its bytes. A photo's eXIf chunk turns
// the decoded picture upright.
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include <png.h>

#include "platform/pictures/exif_orientation.h"
#include "platform/system/files.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_orientation.h"
#include "platform/pictures/picture_reduce.h"

namespace platform {
namespace {

// The file's bytes: all of them in memory, or a file read a piece at a time.
struct Reader {
  std::string_view bytes;
  FileReader* file = nullptr;
  uint64_t fileAt = 0;  // where the file's next piece starts
  std::vector<char> piece;
  size_t at = 0;  // in `bytes`, or in the piece read from the file
  PictureRefusal reason = PictureRefusal::kNone;  // set where the refusal is ours
};

uint64_t FileBytes(const Reader& reader) { return reader.file ? reader.file->Size() : reader.bytes.size(); }

// Ends the decoding with our own reason.
[[noreturn]] void RefusePng(png_structp png, PictureRefusal reason) {
  static_cast<Reader*>(png_get_io_ptr(png))->reason = reason;
  png_error(png, "refused");
}

// Deflate packs at most about a thousand bytes into one, and the rows of a 1-bit picture
// hold eight pixels a byte: beyond a picture of a few screens, a file may declare at most
// this many pixels per byte of it. A 130 KB file declaring 32768 x 32768 pixels would
// otherwise cost seconds of inflating rows that hold nothing.
constexpr uint64_t kPixelsPerFileByte = 1024;
constexpr uint64_t kPixelAllowance = 16ull << 20;

constexpr size_t kPngPieceBytes = 64 * 1024;

void ReadBytes(png_structp png, png_bytep data, png_size_t length) {
  Reader* reader = static_cast<Reader*>(png_get_io_ptr(png));
  while (length > 0) {
    if (reader->file && reader->file->Cancelled()) RefusePng(png, PictureRefusal::kCannotOpen);
    if (reader->file && reader->at == reader->bytes.size()) {
      const uint64_t left = reader->file->Size() - std::min(reader->fileAt, reader->file->Size());
      const size_t bytes = static_cast<size_t>(std::min<uint64_t>(left, kPngPieceBytes));
      reader->piece.resize(bytes);
      if (bytes == 0 || !reader->file->ReadAt(reader->fileAt, reader->piece.data(), bytes))
        png_error(png, "the file ends early");
      reader->fileAt += bytes;
      reader->bytes = std::string_view(reader->piece.data(), bytes);
      reader->at = 0;
    }
    const size_t available = std::min(length, reader->bytes.size() - reader->at);
    if (available == 0) png_error(png, "the file ends early");
    std::memcpy(data, reader->bytes.data() + reader->at, available);
    reader->at += available;
    data += available;
    length -= available;
  }
}

// Errors end the decoding through the jump set in DecodePngFrom; neither they nor warnings
// are printed.
void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// The value of one channel over black: the colour's share that the alpha lets through,
// rounded, on the stored values as Windows' own alpha blending does.
inline uint32_t OverBlack(uint32_t channel, uint32_t alpha) {
  const uint32_t v = channel * alpha + 128;
  return (v + (v >> 8)) >> 8;  // v / 255, rounded
}

void CompositeOverBlack(Color* pixels, size_t count) {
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
}

bool DecodePngFrom(Reader& reader, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    Refuse(why, PictureRefusal::kTooLarge);
    return false;
  }
  // Objects that must survive a longjmp are made before setjmp; pointers set after it are
  // volatile.
  Bitmap* volatile result = new Bitmap();
  std::vector<png_bytep>* volatile rows = new std::vector<png_bytep>();
  std::vector<Color>* volatile row = new std::vector<Color>();
  PictureReducer* volatile reducer = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    Refuse(why, reader.reason != PictureRefusal::kNone ? reader.reason : PictureRefusal::kDamaged);
    png_destroy_read_struct(&png, &info, nullptr);
    delete result;
    delete rows;
    delete row;
    delete reducer;
    return false;
  }
  png_set_read_fn(png, &reader, ReadBytes);
  png_read_info(png, info);
  // Sizes beyond the limits are refused as soon as the header is read, before any pixel
  // memory is taken. A picture decoded whole must fit the limit of a decoded picture; one
  // decoded a row at a time only its reduction must.
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (width == 0 || height == 0) png_error(png, "the picture has no pixels");
  if (width > kMaxPictureSide || height > kMaxPictureSide) RefusePng(png, PictureRefusal::kTooLarge);
  if (static_cast<uint64_t>(width) * height > kPixelAllowance + kPixelsPerFileByte * FileBytes(reader))
    RefusePng(png, PictureRefusal::kDamaged);
  int orientation = 1;
  png_uint_32 exifBytes = 0;
  png_bytep exif = nullptr;
  if (png_get_eXIf_1(png, info, &exifBytes, &exif) && exif)
    orientation = ExifOrientation(std::string_view(reinterpret_cast<const char*>(exif), exifBytes));
  const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  const int factor = ReductionFactor(width, height, StoredFit(fit, orientation), static_cast<int>(kMaxPictureSide));
  const int64_t decodedWidth = interlaced ? width : ReducedLength(width, factor);
  const int64_t decodedHeight = interlaced ? height : ReducedLength(height, factor);
  if (static_cast<uint64_t>(decodedWidth) * static_cast<uint64_t>(decodedHeight) > kMaxPicturePixels)
    RefusePng(png, PictureRefusal::kTooLarge);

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

  static_assert(sizeof(Color) == 4, "a pixel is four bytes");
  const bool direct = interlaced || (factor == 1 && layout == PixelLayout::kFourBytes);
  bool allocated = true;
  try {
    *result = Bitmap(static_cast<int>(decodedWidth), static_cast<int>(decodedHeight), UninitializedPixels{},
                     interlaced ? PixelLayout::kFourBytes : layout);
    if (interlaced) rows->resize(height);
    if (!direct) row->resize(width);
    if (!interlaced && factor > 1) reducer = new PictureReducer(static_cast<int>(width), static_cast<int>(height), factor, 4, *result);
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) RefusePng(png, PictureRefusal::kTooLarge);
  // What follows the pixels (text, time, the end marker) is not needed, and not read.
  if (interlaced) {
    for (png_uint_32 y = 0; y < height; ++y)
      (*rows)[y] = reinterpret_cast<png_bytep>(result->data() + static_cast<size_t>(y) * width);
    png_read_image(png, rows->data());
    CompositeOverBlack(result->data(), static_cast<size_t>(width) * height);
  } else {
    for (png_uint_32 y = 0; y < height; ++y) {
      Color* pixels = direct ? result->data() + static_cast<size_t>(y) * width : row->data();
      // A file of a few bytes may inflate into many rows: a cancelled decoding stops here too.
      if (reader.file && reader.file->Cancelled()) RefusePng(png, PictureRefusal::kCannotOpen);
      png_read_row(png, reinterpret_cast<png_bytep>(pixels), nullptr);
      CompositeOverBlack(pixels, width);
      if (reducer) {
        reducer->AddRow(static_cast<int>(y), pixels);
      } else if (!direct) {
        result->SetRow(static_cast<int>(y), pixels);
      }
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  try {
    Bitmap picture = !interlaced  ? std::move(*result)
                     : factor > 1 ? ReducedPicture(*result, factor, layout)
                                  : WithLayout(std::move(*result), layout);
    out = Upright(std::move(picture), orientation);
  } catch (const std::bad_alloc&) {
    allocated = false;
    Refuse(why, PictureRefusal::kTooLarge);
  }
  delete result;
  delete rows;
  delete row;
  delete reducer;
  return allocated;
}

}  // namespace

bool DecodePng(std::string_view bytes, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    Refuse(why, PictureRefusal::kUnknownKind);
    return false;
  }
  Reader reader;
  reader.bytes = bytes;
  return DecodePngFrom(reader, out, layout, fit, why);
}

bool DecodePngFile(FileReader& file, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  Reader reader;
  reader.file = &file;
  return DecodePngFrom(reader, out, layout, fit, why);
}

}  // namespace platform
