// JPEG decoding through libjpeg-turbo. Errors of the library come back through longjmp
// into this function, so a broken file ends in false instead of the library's exit().
// What the file may cost is judged as soon as its header is read (picture_jpeg_limits.h),
// and the library's memory is capped, so a damaged header costs neither time nor gigabytes
// before the refusal. A picture much larger than its fit is decoded scaled down by M/8:
// the library then skips most of the inverse transform and never makes the full-size
// pixels. A photo's EXIF orientation turns the decoded picture upright.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/system/files.h"
#include "platform/system/memory_room.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_jpeg_limits.h"
#include "platform/pictures/picture_orientation.h"

namespace platform {
namespace {

// Far more scans than any encoder writes; a damaged progressive file can otherwise make the
// decoder run through endless tiny scans.
constexpr int kMaxScans = 500;

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  PictureRefusal reason = PictureRefusal::kNone;  // set where the refusal is ours
  JpegScanBudget scans;
  FileReader* file = nullptr;  // the file being read, when it is one
};

void OnJpegError(j_common_ptr info) {
  ErrorManager* manager = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}

// Ends the decoding with our own reason.
[[noreturn]] void RefuseJpeg(j_decompress_ptr info, PictureRefusal reason) {
  reinterpret_cast<ErrorManager*>(info->err)->reason = reason;
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// The reason of a refusal that came from the library: its memory ran out, or the file is
// broken.
PictureRefusal LibraryRefusal(const jpeg_error_mgr& errors) {
  return errors.msg_code == JERR_OUT_OF_MEMORY || errors.msg_code == JERR_NO_BACKING_STORE ? PictureRefusal::kTooLarge
                                                                                           : PictureRefusal::kDamaged;
}

void OnJpegMessage(j_common_ptr) {}  // warnings are not shown to the user

// A file read a piece at a time as the library asks for bytes. At the file's end the
// library is given an end marker, as its own memory source does, so a cut-off file shows
// what it holds, the same whether it is decoded from a file or from its bytes.
constexpr size_t kJpegPieceBytes = 64 * 1024;
struct FileSource {
  jpeg_source_mgr base;
  FileReader* file;
  uint64_t offset;
  JOCTET* piece;
};

void InitFileSource(j_decompress_ptr) {}
void TermFileSource(j_decompress_ptr) {}

boolean FillFromFile(j_decompress_ptr info) {
  FileSource* source = reinterpret_cast<FileSource*>(info->src);
  static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
  const uint64_t left = source->offset < source->file->Size() ? source->file->Size() - source->offset : 0;
  const size_t bytes = static_cast<size_t>(std::min<uint64_t>(left, kJpegPieceBytes));
  if (source->file->Cancelled()) RefuseJpeg(info, PictureRefusal::kCannotOpen);
  if (bytes == 0 || !source->file->ReadAt(source->offset, source->piece, bytes)) {
    source->base.next_input_byte = kEnd;
    source->base.bytes_in_buffer = sizeof kEnd;
    return TRUE;
  }
  source->offset += bytes;
  source->base.next_input_byte = source->piece;
  source->base.bytes_in_buffer = bytes;
  return TRUE;
}

void SkipInFile(j_decompress_ptr info, long count) {
  FileSource* source = reinterpret_cast<FileSource*>(info->src);
  if (count <= 0) return;
  if (static_cast<size_t>(count) <= source->base.bytes_in_buffer) {
    source->base.next_input_byte += count;
    source->base.bytes_in_buffer -= static_cast<size_t>(count);
    return;
  }
  // Beyond the piece at hand: the next read starts where the skip ends.
  source->offset += static_cast<uint64_t>(count) - source->base.bytes_in_buffer;
  source->base.bytes_in_buffer = 0;
}

// Called as the library works through the file: stops a decoding whose scans go beyond
// their budget or whose file's reading was cancelled.
void OnJpegProgress(j_common_ptr common) {
  const j_decompress_ptr info = reinterpret_cast<j_decompress_ptr>(common);
  ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
  errors->scans.Count(*info);
  if (info->input_scan_number > kMaxScans || errors->scans.Exhausted()) RefuseJpeg(info, PictureRefusal::kDamaged);
  if (errors->file && errors->file->Cancelled()) RefuseJpeg(info, PictureRefusal::kCannotOpen);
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

// Decodes from the source `attachSource` gives the library; the file is `fileBytes` long.
bool DecodeJpegFrom(const std::function<void(j_decompress_ptr)>& attachSource, uint64_t fileBytes, FileReader* file,
                    Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  jpeg_progress_mgr progress;
  info.err = jpeg_std_error(&errors.base);
  errors.file = file;
  errors.base.error_exit = OnJpegError;
  errors.base.output_message = OnJpegMessage;
  progress.progress_monitor = OnJpegProgress;
  // Objects that must survive a longjmp are declared before setjmp and not changed after.
  Bitmap* volatile result = new Bitmap();
  std::vector<unsigned char>* volatile cmykRow = new std::vector<unsigned char>();
  std::vector<Color>* volatile colorRow = new std::vector<Color>();
  if (setjmp(errors.jump)) {
    Refuse(why, errors.reason != PictureRefusal::kNone ? errors.reason : LibraryRefusal(errors.base));
    jpeg_destroy_decompress(&info);
    delete result;
    delete cmykRow;
    delete colorRow;
    return false;
  }
  jpeg_create_decompress(&info);
  info.progress = &progress;
  attachSource(&info);
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);  // EXIF, for the orientation
  jpeg_read_header(&info, TRUE);
  const bool fourComponents = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  const int orientation = JpegOrientation(info);
  ChooseJpegScale(info, StoredFit(fit, orientation));
  const PictureRefusal cost =
      JpegCostRefusal(info, fileBytes, static_cast<uint64_t>(info.output_width) * info.output_height,
                      layout == PixelLayout::kThreeBytes ? 3 : 4, PictureMemoryRoom());
  if (cost != PictureRefusal::kNone) RefuseJpeg(&info, cost);
  info.mem->max_memory_to_use = JpegMemoryLimit(info);
  errors.scans.Start(info);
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
  if (!allocated) RefuseJpeg(&info, PictureRefusal::kTooLarge);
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
  try {
    out = Upright(std::move(*result), orientation);
  } catch (const std::bad_alloc&) {
    allocated = false;
    Refuse(why, PictureRefusal::kTooLarge);
  }
  delete result;
  delete cmykRow;
  delete colorRow;
  return allocated;
}

}  // namespace

bool DecodeJpeg(std::string_view bytes, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  if (bytes.size() < 4) {
    Refuse(why, PictureRefusal::kDamaged);
    return false;
  }
  const auto attach = [bytes](j_decompress_ptr info) {
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  };
  return DecodeJpegFrom(attach, bytes.size(), nullptr, out, layout, fit, why);
}

bool DecodeJpegFile(FileReader& file, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  if (file.Size() < 4) {
    Refuse(why, PictureRefusal::kDamaged);
    return false;
  }
  std::vector<JOCTET> piece(kJpegPieceBytes);
  FileSource source{};
  source.file = &file;
  source.piece = piece.data();
  source.base.init_source = InitFileSource;
  source.base.fill_input_buffer = FillFromFile;
  source.base.skip_input_data = SkipInFile;
  source.base.resync_to_restart = jpeg_resync_to_restart;
  source.base.term_source = TermFileSource;
  const auto attach = [&source](j_decompress_ptr info) { info->src = &source.base; };
  return DecodeJpegFrom(attach, file.Size(), &file, out, layout, fit, why);
}

}  // namespace platform
