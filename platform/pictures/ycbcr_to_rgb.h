// Y'CbCr samples to RGB colours, by the matrix coefficients and range of ITU-T H.273, as
// HEIC files describe their pixels. Used on the (reduced) planes of a HEIC photo
// (picture_planes.h); the matrices follow libheif's own conversion, so a picture shows the
// colours libheif gives it. Each sample's share of each channel is looked up in a table
// made once per picture, so a pixel costs a few additions.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/colors.h"

namespace platform {

class YcbcrToRgb {
 public:
  // The conversion for these coefficients (H.273 matrix_coefficients), range and bit depth;
  // false for matrices that are not a plain Y'CbCr matrix (identity, YCgCo, ICtCp, the
  // chromaticity-derived ones), which are left to the library.
  static bool For(int matrixCoefficients, bool fullRange, int bitDepth, YcbcrToRgb& out);
  // One pixel, from samples of the bit depth given.
  Color Convert(int y, int cb, int cr) const {
    const int32_t luma = y_[y];
    return Rgb(Level(luma + redCr_[cr]), Level(luma + greenCb_[cb] + greenCr_[cr]), Level(luma + blueCb_[cb]));
  }

 private:
  // Tables in levels of 0..255 times 65536, so channels add in integers and round at the end.
  static uint8_t Level(int32_t v) { return static_cast<uint8_t>(std::clamp((v + 32768) >> 16, 0, 255)); }
  std::vector<int32_t> y_, redCr_, greenCb_, greenCr_, blueCb_;
};

}  // namespace platform
