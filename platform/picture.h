// Loading BMP, JPEG and PNG pictures into a Bitmap, from bytes or from a file. The same
// code runs on both backends (our own BMP reader, libjpeg-turbo for JPEG, libpng for PNG).
// Every size in a file header is checked before it is trusted; a broken file gives false,
// never a crash. Where a layout is asked for, the picture comes in it: uncompressed BMP
// files and JPEG decode straight into three-byte rows; the rarer kinds (run-length BMP,
// PNG) are decoded to four bytes and converted.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bitmap.h"

namespace platform {

// Pictures larger than this many pixels are refused before any pixel memory is taken: a
// damaged header must not make the program allocate gigabytes.
constexpr uint64_t kMaxPicturePixels = 64ull * 1024 * 1024;

bool DecodeBmp(std::string_view bytes, Bitmap& out);
// A BMP file decoded as it is read: an uncompressed file's rows are read a piece at a
// time, so only the decoded picture takes memory, not the file's bytes beside it (a
// full-screen 24-bit file is six megabytes). Run-length encoded files, and files whose
// headers reach beyond their first bytes, answer kNeedsWholeFile: decode those from their
// whole bytes with DecodeBmp.
enum class BmpFileResult { kDecoded, kRefused, kNeedsWholeFile };
class FileReader;
BmpFileResult DecodeBmpFile(FileReader& file, Bitmap& out, PixelLayout layout = PixelLayout::kFourBytes);
bool DecodeJpeg(std::string_view bytes, Bitmap& out, PixelLayout layout = PixelLayout::kFourBytes);
bool DecodePng(std::string_view bytes, Bitmap& out);
// The one entry for picture bytes of unknown kind: picks the decoder by the file's first
// bytes ("BM", the JPEG start marker or the PNG signature); anything else is refused.
bool DecodePicture(std::string_view bytes, Bitmap& out, PixelLayout layout = PixelLayout::kFourBytes);
bool LoadPictureFile(const std::u16string& path, Bitmap& out, PixelLayout layout = PixelLayout::kFourBytes);

}  // namespace platform
