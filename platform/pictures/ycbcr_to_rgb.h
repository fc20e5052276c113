// Y'CbCr samples to RGB colours, by the matrix coefficients and range of ITU-T H.273, as
// HEIC files describe their pixels. Used on the reduced planes of a HEIC photo
// (picture_planes.h); the matrices follow libheif's own conversion, so a reduced picture
// shows the colours of one libheif converts whole.
#pragma once
#include <cstdint>

#include "platform/base/colors.h"

namespace platform {

class YcbcrToRgb {
 public:
  // The conversion for these coefficients (H.273 matrix_coefficients), range and bit depth;
  // false for matrices that are not a plain Y'CbCr matrix (YCgCo, ICtCp, the
  // chromaticity-derived ones), which are left to the library.
  static bool For(int matrixCoefficients, bool fullRange, int bitDepth, YcbcrToRgb& out);
  // One pixel; cb and cr are ignored for grey pictures (give the middle value).
  Color Convert(int y, int cb, int cr) const;

 private:
  bool identity_ = false;  // matrix 0: the planes hold G, B and R
  double kr_ = 0, kb_ = 0;
  double yOffset_ = 0, yScale_ = 1, cOffset_ = 0, cScale_ = 1;  // samples to 0..1 and -0.5..0.5
};

}  // namespace platform
