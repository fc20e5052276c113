// What a picture file says about its colours, and turning its pixels into sRGB, the colours
// the screen shows. A phone tags its photos with a wider gamut (Display P3), and a PNG may
// be stored linear or with other primaries; shown as they are, their colours come out dull
// or wrong. A picture that says nothing is sRGB and is left exactly as decoded.
//
// The conversion is done by Little CMS on the decoded (already reduced) picture, so it
// costs a pass over the pixels that are shown, not over the file's.
#pragma once
#include <optional>
#include <string>

#include "platform/pictures/bitmap.h"

namespace platform {

struct PictureColour {
  // An embedded ICC profile (JPEG APP2, PNG iCCP, WebP ICCP, the HEIC/AVIF colour box).
  std::string icc;
  // Without a profile: the primaries and transfer the file states instead (PNG cHRM and
  // gAMA, the coded colour description of HEIC/AVIF), as CIE xy chromaticities.
  struct Primaries {
    double whiteX, whiteY, redX, redY, greenX, greenY, blueX, blueY;
  };
  std::optional<Primaries> primaries;  // unset: sRGB's (BT.709)
  enum class Transfer { kSrgb, kBt709, kPower };
  Transfer transfer = Transfer::kSrgb;
  double gamma = 1;  // kPower: the linear light is the stored value to this power

  // True when nothing is to be done: no profile, sRGB's primaries and its curve.
  bool IsSrgb() const { return icc.empty() && !primaries && transfer == Transfer::kSrgb; }
};

// The colour description coded as in ITU-T H.273 (colour primaries and transfer
// characteristics), as HEIC and AVIF files carry it. Unspecified or unknown values, and the
// HDR transfers, which an 8-bit sRGB screen cannot show as meant, are taken as sRGB's.
PictureColour ColourFromCodePoints(int colourPrimaries, int transferCharacteristics);

// Converts `picture` (either layout) from `colour` to sRGB in place. A profile that Little
// CMS cannot read, or that is not an RGB profile (grey, CMYK), leaves the picture as it is:
// the pixels are shown as decoded, as before colour management. Returns whether the
// pixels were converted.
bool ConvertToSrgb(Bitmap& picture, const PictureColour& colour);

}  // namespace platform
