// The Y'CbCr matrices, as tables.
#include "platform/pictures/ycbcr_to_rgb.h"

#include <cmath>

namespace platform {

bool YcbcrToRgb::For(int matrixCoefficients, bool fullRange, int bitDepth, YcbcrToRgb& out) {
  // Keeps the shift by bitDepth - 8 from going negative and each table to at most 65536 entries.
  if (bitDepth < 8 || bitDepth > 16) return false;
  double kr = 0.299, kb = 0.114;  // BT.601 (5, 6), and libheif's choice where unspecified
  switch (matrixCoefficients) {
    case 1: kr = 0.2126; kb = 0.0722; break;  // BT.709
    case 4: kr = 0.30; kb = 0.11; break;      // FCC
    case 7: kr = 0.212; kb = 0.087; break;    // SMPTE 240M
    case 9:
    case 10: kr = 0.2627; kb = 0.0593; break;  // BT.2020
    case 0:  // the planes hold G, B and R (lossless pictures)
    case 8:
    case 11:
    case 12:
    case 13:
    case 14: return false;
    default: break;
  }
  // Samples to 0..1 (luma) and -0.5..0.5 (chroma).
  const int samples = 1 << bitDepth;
  const double levels = samples - 1, scale = static_cast<double>(1 << (bitDepth - 8));
  // Limited range at 10 bits has scale 4: luma 64 maps to 0 and 940 to 1, while chroma centres on
  // 512 and spans 896 steps.
  const double yOffset = fullRange ? 0 : 16 * scale, yScale = fullRange ? 1 / levels : 1 / (219 * scale);
  const double cOffset = fullRange ? samples / 2 : 128 * scale, cScale = fullRange ? 1 / levels : 1 / (224 * scale);
  const double kg = 1 - kr - kb;
  const auto fixed = [](double share) { return static_cast<int32_t>(std::lround(share * 255 * 65536)); };
  YcbcrToRgb c;
  // One entry for each possible sample, since Convert indexes without a check: its samples must be
  // below 1 << bitDepth.
  for (auto* table : {&c.y_, &c.redCr_, &c.greenCb_, &c.greenCr_, &c.blueCb_}) table->resize(samples);
  for (int v = 0; v < samples; ++v) {
    const double luma = (v - yOffset) * yScale, diff = (v - cOffset) * cScale;
    c.y_[v] = fixed(luma);
    c.redCr_[v] = fixed(2 * (1 - kr) * diff);
    c.blueCb_[v] = fixed(2 * (1 - kb) * diff);
    // Green is what remains of luma once red and blue are taken out, hence the negative shares
    // divided by kg: about -0.344 for Cb and -0.714 for Cr with BT.601.
    c.greenCb_[v] = fixed(-kb * 2 * (1 - kb) / kg * diff);
    c.greenCr_[v] = fixed(-kr * 2 * (1 - kr) / kg * diff);
  }
  out = std::move(c);
  return true;
}

}  // namespace platform
