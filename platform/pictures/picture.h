// Loading BMP, JPEG, PNG, WebP, HEIC and AVIF pictures into a Bitmap, from bytes or from a
// file. The same code runs on every backend (our own BMP reader, libjpeg-turbo for JPEG,
// libpng for PNG, libwebp, libheif with libde265, libavif with dav1d). A picture whose file
// describes its colours (an ICC profile, PNG's gAMA and cHRM, the colour box of HEIC and
// AVIF) comes converted to sRGB (picture_colour.h); one that does not comes as stored.
// Every size in a file header is checked before it is trusted; a broken file gives false,
// never a crash. Where a layout is asked for, the picture comes in it: uncompressed BMP
// files and JPEG decode straight into three-byte rows; the rarer kinds (run-length BMP,
// interlaced PNG) are decoded to four bytes and converted.
//
// Where a `fit` size is given, the picture is wanted no larger than it needs to be to
// cover that size (it is drawn stretched to it): a picture more than twice as large in
// both directions is reduced as it is decoded, JPEG by libjpeg's scaled decoding (by 2, 4
// or 8), BMP and PNG by a whole factor as their rows are read (picture_reduce.h). The
// result is never smaller than `fit`, so nothing drawn from it gets blurrier. Without a
// fit (the default) the picture comes at its full size.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pictures/bitmap.h"
#include "platform/base/geometry.h"
#include "platform/pictures/picture_refusal.h"

namespace platform {

// The largest side a picture may declare: room for the largest photos cameras make
// (200 megapixels are 16320 x 12240).
constexpr int64_t kMaxPictureSide = 32768;
// The most pixels a decoded picture may hold. A picture reduced for its fit may declare
// more; one that is decoded whole (no fit, or a kind that cannot be reduced as it is read:
// run-length BMP, interlaced PNG, arithmetic-coded JPEG) may not. Refused before any pixel
// memory is taken: a damaged header must not make the program allocate gigabytes.
constexpr uint64_t kMaxPicturePixels = 64ull * 1024 * 1024;

// Each decoder answers false for a picture it cannot give and, when `why` is not null,
// says why there (platform/picture_refusal.h).
bool DecodeBmp(std::string_view bytes, Bitmap& out, Size fit = {}, PictureRefusal* why = nullptr);
// A BMP file decoded as it is read: an uncompressed file's rows are read a piece at a
// time, so only the decoded picture takes memory, not the file's bytes beside it (a
// full-screen 24-bit file is six megabytes). Run-length encoded files, and files whose
// headers reach beyond their first bytes, answer kNeedsWholeFile: decode those from their
// whole bytes with DecodeBmp.
enum class BmpFileResult { kDecoded, kRefused, kNeedsWholeFile };
class FileReader;
BmpFileResult DecodeBmpFile(FileReader& file, Bitmap& out, PixelLayout layout = PixelLayout::kFourBytes,
                            Size fit = {}, PictureRefusal* why = nullptr);
bool DecodeJpeg(std::string_view bytes, Bitmap& out, PixelLayout layout = PixelLayout::kFourBytes, Size fit = {},
                PictureRefusal* why = nullptr);
// JPEG and PNG files are read a piece at a time as the decoder asks for their bytes: a
// 200-megapixel photo's tens of megabytes are never in memory at once.
bool DecodeJpegFile(FileReader& file, Bitmap& out, PixelLayout layout = PixelLayout::kFourBytes, Size fit = {},
                    PictureRefusal* why = nullptr);
bool DecodePng(std::string_view bytes, Bitmap& out, PixelLayout layout = PixelLayout::kFourBytes, Size fit = {},
               PictureRefusal* why = nullptr);
bool DecodePngFile(FileReader& file, Bitmap& out, PixelLayout layout = PixelLayout::kFourBytes, Size fit = {},
                   PictureRefusal* why = nullptr);
// WebP (lossy and lossless, still pictures), HEIC and AVIF (the primary image, turned and
// mirrored as the file says). WebP is reduced for the fit as it is decoded; HEIC and AVIF
// are decoded whole by their libraries and reduced before their conversion to RGB, so their
// declared size must fit kMaxPicturePixels.
bool DecodeWebp(std::string_view bytes, Bitmap& out, PixelLayout layout = PixelLayout::kFourBytes, Size fit = {},
                PictureRefusal* why = nullptr);
bool DecodeHeif(std::string_view bytes, Bitmap& out, PixelLayout layout = PixelLayout::kFourBytes, Size fit = {},
                PictureRefusal* why = nullptr);
bool DecodeAvif(std::string_view bytes, Bitmap& out, PixelLayout layout = PixelLayout::kFourBytes, Size fit = {},
                PictureRefusal* why = nullptr);
// The kinds decoded from the whole file's bytes, by their own libraries: which one the
// file's first bytes (64 are enough) are, or kNone.
enum class WholeFileKind { kNone, kWebp, kHeif, kAvif };
WholeFileKind WholeFileKindOf(std::string_view head);
// Whether the file's first bytes are those of a WebP, HEIC or AVIF file.
bool IsWholeFileKind(std::string_view head);
// The one entry for picture bytes of unknown kind: picks the decoder by the file's first
// bytes ("BM", the JPEG start marker, the PNG signature, a RIFF "WEBP" header, or an ISO
// media "ftyp" box naming an AVIF or HEIF brand); anything else is refused.
bool DecodePicture(std::string_view bytes, Bitmap& out, PixelLayout layout = PixelLayout::kFourBytes, Size fit = {},
                   PictureRefusal* why = nullptr);
// `cancelled`, when given, stops the reading of the file once it is set (a worker's decode
// that is no longer wanted); the answer is then false.
bool LoadPictureFile(const std::u16string& path, Bitmap& out, PixelLayout layout = PixelLayout::kFourBytes,
                     Size fit = {}, PictureRefusal* why = nullptr, const std::atomic<bool>* cancelled = nullptr);

}  // namespace platform
