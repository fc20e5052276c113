// The cost checks and choices of JPEG decoding made from a file's headers.
#include "platform/pictures/picture_jpeg_limits.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "platform/pictures/exif_orientation.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_reduce.h"

namespace platform {
namespace {

constexpr uint64_t kBlockBytes = sizeof(JBLOCK);  // 64 coefficients of two bytes
// A multi-pass file may hold this many bytes of coefficients per byte of the file, on top of
// a small allowance that any picture of a few megapixels stays within.
constexpr uint64_t kCoefficientBytesPerFileByte = 64;
constexpr uint64_t kCoefficientAllowance = 32ull << 20;
// The library's own tables and row buffers beside the coefficients.
constexpr uint64_t kLibraryBytes = 32ull << 20;
// Scans may visit this many full passes' worth of blocks; the standard progressive scripts
// visit each block 2 to 6 times.
constexpr uint64_t kFullPassesOfScans = 16;
constexpr uint64_t kScanBlockAllowance = 1u << 20;

uint64_t RoundUp(uint64_t value, uint64_t step) { return step == 0 ? value : (value + step - 1) / step * step; }

uint64_t TotalBlocks(const jpeg_decompress_struct& info) {
  uint64_t blocks = 0;
  for (int c = 0; c < info.num_components; ++c)
    blocks += static_cast<uint64_t>(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
  return blocks;
}

bool MultiPass(const jpeg_decompress_struct& info) {
  return info.progressive_mode || info.comps_in_scan < info.num_components;
}

}  // namespace

uint64_t CoefficientBufferBytes(const jpeg_decompress_struct& info) {
  if (!MultiPass(info)) return 0;
  uint64_t bytes = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    bytes += RoundUp(component.width_in_blocks, static_cast<uint64_t>(component.h_samp_factor)) *
             RoundUp(component.height_in_blocks, static_cast<uint64_t>(component.v_samp_factor)) * kBlockBytes;
  }
  return bytes;
}

PictureRefusal JpegCostRefusal(const jpeg_decompress_struct& info, uint64_t fileBytes, uint64_t outputPixels,
                               int bytesPerPixel, uint64_t memoryRoom) {
  if (info.image_width == 0 || info.image_height == 0) return PictureRefusal::kDamaged;
  if (info.image_width > kMaxPictureSide || info.image_height > kMaxPictureSide || outputPixels > kMaxPicturePixels)
    return PictureRefusal::kTooLarge;
  // Arithmetic coding has no floor of bits a block; those rare files keep the limit of a
  // picture decoded whole.
  if (info.arith_code && static_cast<uint64_t>(info.image_width) * info.image_height > kMaxPicturePixels)
    return PictureRefusal::kTooLarge;
  // Every block of a complete Huffman-coded file costs at least one bit (its DC code).
  if (!info.arith_code && fileBytes * 8 < TotalBlocks(info)) return PictureRefusal::kDamaged;
  const uint64_t coefficients = CoefficientBufferBytes(info);
  if (coefficients > kCoefficientAllowance + kCoefficientBytesPerFileByte * fileBytes) return PictureRefusal::kDamaged;
  const uint64_t need = coefficients + kLibraryBytes + outputPixels * static_cast<uint64_t>(bytesPerPixel);
  if (need > memoryRoom || coefficients + kLibraryBytes > static_cast<uint64_t>(LONG_MAX))
    return PictureRefusal::kTooLarge;
  return PictureRefusal::kNone;
}

long JpegMemoryLimit(const jpeg_decompress_struct& info) {
  return static_cast<long>(std::min<uint64_t>(CoefficientBufferBytes(info) + kLibraryBytes, LONG_MAX));
}

void ChooseJpegScale(jpeg_decompress_struct& info, Size fit) {
  info.scale_num = 1;
  info.scale_denom = 1;
  if (ReductionFactor(info.image_width, info.image_height, fit, 2) < 2) {
    jpeg_calc_output_dimensions(&info);
    return;
  }
  info.scale_denom = 8;
  for (unsigned eighths = 1; eighths <= 8; ++eighths) {
    info.scale_num = eighths;
    jpeg_calc_output_dimensions(&info);
    if (info.output_width >= static_cast<unsigned>(fit.width) && info.output_height >= static_cast<unsigned>(fit.height))
      return;
  }
}

int JpegOrientation(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
    if (marker->marker != JPEG_APP0 + 1) continue;
    const std::string_view data(reinterpret_cast<const char*>(marker->data), marker->data_length);
    if (data.substr(0, 6) == std::string_view("Exif\0\0", 6)) return ExifOrientation(data);
  }
  return 1;
}

void JpegScanBudget::Start(const jpeg_decompress_struct& info) {
  lastScan_ = 0;
  visited_ = 0;
  allowed_ = kScanBlockAllowance + kFullPassesOfScans * TotalBlocks(info);
}

void JpegScanBudget::Count(const jpeg_decompress_struct& info) {
  if (info.input_scan_number == lastScan_) return;
  lastScan_ = info.input_scan_number;
  for (int c = 0; c < info.comps_in_scan; ++c) {
    const jpeg_component_info* component = info.cur_comp_info[c];
    if (component) visited_ += static_cast<uint64_t>(component->width_in_blocks) * component->height_in_blocks;
  }
}

}  // namespace platform
