// The Y'CbCr matrices.
#include "platform/pictures/ycbcr_to_rgb.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool YcbcrToRgb::For(int matrixCoefficients, bool fullRange, int bitDepth, YcbcrToRgb& out) {
  if (bitDepth < 8 || bitDepth > 16) return false;
  YcbcrToRgb c;
  switch (matrixCoefficients) {
    case 0: c.identity_ = true; break;
    case 1: c.kr_ = 0.2126; c.kb_ = 0.0722; break;  // BT.709
    case 4: c.kr_ = 0.30; c.kb_ = 0.11; break;      // FCC
    case 7: c.kr_ = 0.212; c.kb_ = 0.087; break;    // SMPTE 240M
    case 9:
    case 10: c.kr_ = 0.2627; c.kb_ = 0.0593; break;  // BT.2020
    case 8:
    case 11:
    case 12:
    case 13:
    case 14: return false;
    default: c.kr_ = 0.299; c.kb_ = 0.114; break;  // BT.601 (5, 6), and libheif's choice where unspecified
  }
  const double levels = static_cast<double>((1 << bitDepth) - 1), scale = static_cast<double>(1 << (bitDepth - 8));
  if (fullRange) {
    c.yOffset_ = 0;
    c.yScale_ = 1 / levels;
    c.cOffset_ = static_cast<double>(1 << (bitDepth - 1));
    c.cScale_ = 1 / levels;
  } else {
    c.yOffset_ = 16 * scale;
    c.yScale_ = 1 / (219 * scale);
    c.cOffset_ = 128 * scale;
    c.cScale_ = 1 / (224 * scale);
  }
  out = c;
  return true;
}

Color YcbcrToRgb::Convert(int y, int cb, int cr) const {
  const auto level = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  const double luma = (y - yOffset_) * yScale_;
  const double blueDiff = (cb - cOffset_) * cScale_, redDiff = (cr - cOffset_) * cScale_;
  if (identity_) return Rgb(level(redDiff + 0.5), level(luma), level(blueDiff + 0.5));
  const double red = luma + 2 * (1 - kr_) * redDiff;
  const double blue = luma + 2 * (1 - kb_) * blueDiff;
  const double green = (luma - kr_ * red - kb_ * blue) / (1 - kr_ - kb_);
  return Rgb(level(red), level(green), level(blue));
}

}  // namespace platform
