// Colour descriptions to sRGB through Little CMS. Each conversion has a context of its own
// (no global state of the library is touched), so pictures may be converted on any thread,
// and the library's error reports go nowhere instead of to the console.
#include "platform/pictures/picture_colour.h"

#include <lcms2.h>

#include <memory>
#include <new>
#include <type_traits>

namespace platform {
namespace {

constexpr PictureColour::Primaries kBt709{0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};

std::optional<PictureColour::Primaries> PrimariesOf(int code) {
  switch (code) {
    case 4:  // BT.470 System M (illuminant C)
      return PictureColour::Primaries{0.310, 0.316, 0.67, 0.33, 0.21, 0.71, 0.14, 0.08};
    case 5:  // BT.470 System B, G (BT.601 625 lines)
      return PictureColour::Primaries{0.3127, 0.3290, 0.64, 0.33, 0.29, 0.60, 0.15, 0.06};
    case 6:  // SMPTE 170M (BT.601 525 lines)
    case 7:  // SMPTE 240M
      return PictureColour::Primaries{0.3127, 0.3290, 0.630, 0.340, 0.310, 0.595, 0.155, 0.070};
    case 9:  // BT.2020
      return PictureColour::Primaries{0.3127, 0.3290, 0.708, 0.292, 0.170, 0.797, 0.131, 0.046};
    case 11:  // SMPTE RP 431-2 (DCI-P3, its own white)
      return PictureColour::Primaries{0.314, 0.351, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060};
    case 12:  // SMPTE EG 432-1 (Display P3, D65)
      return PictureColour::Primaries{0.3127, 0.3290, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060};
    case 22:  // EBU Tech. 3213-E
      return PictureColour::Primaries{0.3127, 0.3290, 0.630, 0.340, 0.295, 0.605, 0.155, 0.077};
    default:  // 1 (BT.709, sRGB's), unspecified, and what an 8-bit screen cannot show as meant
      return std::nullopt;
  }
}

struct ContextCloser {
  void operator()(cmsContext context) const { cmsDeleteContext(context); }
};
struct ProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(static_cast<cmsHPROFILE>(profile)); }
};
struct TransformCloser {
  void operator()(void* transform) const { cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform)); }
};
using Context = std::unique_ptr<std::remove_pointer_t<cmsContext>, ContextCloser>;
using Profile = std::unique_ptr<void, ProfileCloser>;
using Transform = std::unique_ptr<void, TransformCloser>;

void IgnoreError(cmsContext, cmsUInt32Number, const char*) {}

// The stated primaries and curve as a matrix-shaper profile.
Profile ProfileFromDescription(cmsContext context, const PictureColour& colour) {
  const PictureColour::Primaries p = colour.primaries.value_or(kBt709);
  const cmsCIExyY white{p.whiteX, p.whiteY, 1.0};
  const cmsCIExyYTRIPLE primaries{{p.redX, p.redY, 1.0}, {p.greenX, p.greenY, 1.0}, {p.blueX, p.blueY, 1.0}};
  cmsToneCurve* curve = nullptr;
  if (colour.transfer == PictureColour::Transfer::kPower) {
    curve = cmsBuildGamma(context, colour.gamma);
  } else {
    // IEC 61966-2-1 and BT.709 as parametric curves of type 4:
    // Y = (aX + b)^g for X >= d, Y = cX below.
    const cmsFloat64Number srgb[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    const cmsFloat64Number bt709[5] = {1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081};
    curve = cmsBuildParametricToneCurve(context, 4,
                                        colour.transfer == PictureColour::Transfer::kSrgb ? srgb : bt709);
  }
  if (!curve) return nullptr;
  cmsToneCurve* curves[3] = {curve, curve, curve};
  Profile profile(cmsCreateRGBProfileTHR(context, &white, &primaries, curves));
  cmsFreeToneCurve(curve);
  return profile;
}

}  // namespace

PictureColour ColourFromCodePoints(int colourPrimaries, int transferCharacteristics) {
  PictureColour colour;
  colour.primaries = PrimariesOf(colourPrimaries);
  switch (transferCharacteristics) {
    case 1:
    case 6:
    case 14:
    case 15:
      colour.transfer = PictureColour::Transfer::kBt709;
      break;
    case 4:
      colour.transfer = PictureColour::Transfer::kPower;
      colour.gamma = 2.2;
      break;
    case 5:
      colour.transfer = PictureColour::Transfer::kPower;
      colour.gamma = 2.8;
      break;
    case 8:
      colour.transfer = PictureColour::Transfer::kPower;
      colour.gamma = 1.0;
      break;
    default:  // 13 (sRGB), unspecified, and the HDR curves
      break;
  }
  // A BT.709 curve on BT.709 primaries is how most encoders label ordinary sRGB pictures
  // (the two curves differ by a level or two); browsers show them as sRGB, and so do we.
  if (!colour.primaries && colour.transfer == PictureColour::Transfer::kBt709)
    colour.transfer = PictureColour::Transfer::kSrgb;
  return colour;
}

bool ConvertToSrgb(Bitmap& picture, const PictureColour& colour) {
  if (colour.IsSrgb() || picture.empty()) return false;
  try {
    Context context(cmsCreateContext(nullptr, nullptr));
    if (!context) return false;
    cmsSetLogErrorHandlerTHR(context.get(), IgnoreError);
    Profile source;
    if (!colour.icc.empty()) {
      source.reset(cmsOpenProfileFromMemTHR(context.get(), colour.icc.data(),
                                            static_cast<cmsUInt32Number>(colour.icc.size())));
      if (source && cmsGetColorSpace(source.get()) != cmsSigRgbData) source.reset();
    } else {
      source = ProfileFromDescription(context.get(), colour);
    }
    if (!source) return false;
    Profile srgb(cmsCreate_sRGBProfileTHR(context.get()));
    if (!srgb) return false;
    // Blue, green and red bytes, with the four-byte layout's fourth byte left as it is (zero).
    const bool three = picture.layout() == PixelLayout::kThreeBytes;
    const cmsUInt32Number format = three ? TYPE_BGR_8 : TYPE_BGRA_8;
    Transform transform(cmsCreateTransformTHR(context.get(), source.get(), format, srgb.get(), format,
                                              INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE));
    if (!transform) return false;
    // Both layouts keep their rows one after another, so the picture is one run of pixels.
    void* pixels = three ? static_cast<void*>(picture.ThreeByteRow(0)) : static_cast<void*>(picture.data());
    const size_t rowPixels = static_cast<size_t>(picture.width());
    for (int y = 0; y < picture.height(); ++y) {
      uint8_t* row = static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * rowPixels * (three ? 3 : 4);
      cmsDoTransform(transform.get(), row, row, static_cast<cmsUInt32Number>(rowPixels));
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace platform
