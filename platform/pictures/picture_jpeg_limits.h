// What a JPEG file may cost, judged from its headers before any pixel is decoded, and the
// choices made from them: the scale it is decoded at, the orientation it is shown in, and the
// memory the library may take. Used by the JPEG decoder (picture_jpeg.cpp) between reading
// the header and starting the decompression.
//
// The work a file causes is bounded by its size: a Huffman-coded file spends at least one
// bit on every block, a file decoded in several passes (progressive) may hold no more
// coefficients than 64 bytes of them per byte of the file (a photo of two bits a pixel holds
// about 24), and its scans may visit no more blocks than 16 full passes over the picture, so a
// few hundred kilobytes never cost seconds or hundreds of megabytes.
#pragma once
#include <cstdint>

#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include "platform/base/geometry.h"
#include "platform/pictures/picture_refusal.h"

namespace platform {

// The whole-picture coefficient buffer the library keeps for a file it decodes in several
// passes (progressive, or colour components in separate scans): two bytes a sample, every
// block of every component padded to whole MCUs. 0 for a file decoded in one pass.
uint64_t CoefficientBufferBytes(const jpeg_decompress_struct& info);

// Whether the file whose header `info` holds (it is `fileBytes` long) may be decoded to
// `outputPixels` of `bytesPerPixel` bytes with `memoryRoom` bytes to spare: kNone, or why not.
PictureRefusal JpegCostRefusal(const jpeg_decompress_struct& info, uint64_t fileBytes, uint64_t outputPixels,
                               int bytesPerPixel, uint64_t memoryRoom);

// The memory the library may take for this file: its coefficient buffer and its tables.
long JpegMemoryLimit(const jpeg_decompress_struct& info);

// Sets the library's scale to the smallest M/8 (M = 1..8) whose picture still covers `fit`
// in both directions, when the picture is more than twice the fit (smaller pictures are
// decoded whole). A 108-megapixel photo for a 3840 x 2160 screen is decoded at 3/8 (4500 x
// 3375), a quarter of the pixels 1/2 would give. Calls jpeg_calc_output_dimensions.
void ChooseJpegScale(jpeg_decompress_struct& info, Size fit);

// The EXIF orientation of a file whose APP1 segments were kept (jpeg_save_markers): 1 to 8.
int JpegOrientation(const jpeg_decompress_struct& info);

// The blocks a file's scans visit, counted as each scan starts; Exhausted once they pass
// 16 full passes over the picture (or a fixed small allowance for tiny pictures).
class JpegScanBudget {
 public:
  void Start(const jpeg_decompress_struct& info);
  // Counts the scan the library has just begun, if it is a new one.
  void Count(const jpeg_decompress_struct& info);
  bool Exhausted() const { return visited_ > allowed_; }

 private:
  int lastScan_ = 0;
  uint64_t visited_ = 0, allowed_ = 0;
};

}  // namespace platform
