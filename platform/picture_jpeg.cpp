// JPEG decoding through libjpeg-turbo. Errors of the library come back through longjmp
// into this function, so a broken file ends in false instead of the library's exit().
// The declared size is checked as soon as the header is read, and the library's memory is
// capped, so a damaged header costs neither time nor gigabytes before the refusal.
#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include <jpeglib.h>

#include "platform/picture.h"

namespace platform {
namespace {

// Enough for the whole-picture coefficient buffer that a progressive file of the largest
// accepted size needs (two bytes a sample, four components), plus the library's tables.
constexpr long kJpegMemoryLimit = static_cast<long>(kMaxPicturePixels * 2 * 4 + (32u << 20));
static_assert(kMaxPicturePixels * 2 * 4 + (32u << 20) <= 0x7FFFFFFF, "the limit fits a 32-bit long");
// Far more scans than any encoder writes; a damaged progressive file can otherwise make the
// decoder run through endless tiny scans.
constexpr int kMaxScans = 500;

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info) {
  ErrorManager* manager = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}  // warnings are not shown to the user

void OnJpegProgress(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) OnJpegError(info);
}

// Four-component files hold CMYK (or YCCK, which the library turns into CMYK). Files with
// Adobe's APP14 marker, which photo tools write, store the inks inverted (0 = full ink);
// others store them as they are.
void CmykRowToColors(const unsigned char* cmyk, size_t width, bool inverted, Color* dst) {
  const unsigned flip = inverted ? 0 : 255;
  for (size_t x = 0; x < width; ++x, cmyk += 4) {
    // Each value becomes the share of paper left uncovered: 255 means no ink.
    const unsigned c = cmyk[0] ^ flip, m = cmyk[1] ^ flip, y = cmyk[2] ^ flip, k = cmyk[3] ^ flip;
    dst[x] = Rgb(static_cast<uint8_t>((c * k + 127) / 255), static_cast<uint8_t>((m * k + 127) / 255),
                 static_cast<uint8_t>((y * k + 127) / 255));
  }
}

}  // namespace

bool DecodeJpeg(std::string_view bytes, Bitmap& out, PixelLayout layout) {
  if (bytes.size() < 4) return false;
  jpeg_decompress_struct info;
  ErrorManager errors;
  jpeg_progress_mgr progress;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnJpegError;
  errors.base.output_message = OnJpegMessage;
  progress.progress_monitor = OnJpegProgress;
  // Objects that must survive a longjmp are declared before setjmp and not changed after.
  Bitmap* volatile result = new Bitmap();
  std::vector<unsigned char>* volatile cmykRow = new std::vector<unsigned char>();
  std::vector<Color>* volatile colorRow = new std::vector<Color>();
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    delete result;
    delete cmykRow;
    delete colorRow;
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kJpegMemoryLimit;
  info.progress = &progress;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  const bool fourComponents = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  if (info.image_width == 0 || info.image_height == 0 ||
      static_cast<uint64_t>(info.image_width) * info.image_height > kMaxPicturePixels)
    OnJpegError(reinterpret_cast<j_common_ptr>(&info));
  // Decoded straight into the bitmap's rows: blue, green, red and, for a four-byte bitmap,
  // a fourth byte per pixel, which is the layout of Color in memory (the fourth byte is
  // cleared below). CMYK rows go through row buffers and are converted.
  const bool threeBytes = layout == PixelLayout::kThreeBytes;
  info.out_color_space = fourComponents ? JCS_CMYK : threeBytes ? JCS_EXT_BGR : JCS_EXT_BGRX;
  jpeg_start_decompress(&info);
  if (info.output_components != (fourComponents || !threeBytes ? 4 : 3)) OnJpegError(reinterpret_cast<j_common_ptr>(&info));
  bool allocated = true;
  try {
    // Every row is written: the library makes up rows a cut-off file lacks.
    *result =
        Bitmap(static_cast<int>(info.output_width), static_cast<int>(info.output_height), UninitializedPixels{}, layout);
    if (fourComponents) cmykRow->resize(static_cast<size_t>(info.output_width) * 4);
    if (fourComponents) colorRow->resize(static_cast<size_t>(info.output_width));
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) OnJpegError(reinterpret_cast<j_common_ptr>(&info));
  static_assert(sizeof(Color) == 4, "a pixel is four bytes");
  const size_t width = info.output_width;
  const bool inverted = info.saw_Adobe_marker;
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    if (fourComponents) {
      // CMYK rows become Colors, which the bitmap stores in its own layout.
      unsigned char* rows[1] = {cmykRow->data()};
      jpeg_read_scanlines(&info, rows, 1);
      CmykRowToColors(cmykRow->data(), width, inverted, colorRow->data());
      result->SetRow(y, colorRow->data());
      continue;
    }
    Color* pixels = threeBytes ? nullptr : result->data() + static_cast<size_t>(y) * width;
    unsigned char* rows[1] = {threeBytes ? result->ThreeByteRow(y) : reinterpret_cast<unsigned char*>(pixels)};
    jpeg_read_scanlines(&info, rows, 1);
    if (threeBytes) continue;
    // The width is a local, so this loop neither reloads it nor misses being vectorised.
    for (size_t x = 0; x < width; ++x) pixels[x] &= 0xFFFFFF;
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  out = std::move(*result);
  delete result;
  delete cmykRow;
  delete colorRow;
  return true;
}

}  // namespace platform
