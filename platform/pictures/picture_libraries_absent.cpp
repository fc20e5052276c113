// Stand-ins for the decoders and the colour conversion built on the newer picture formats'
// libraries, for a build without them (POMU_PICTURE_LIBRARIES off: the browser page, whose
// module is downloaded before its first frame). WebP, HEIC and AVIF are then formats this
// build does not read, and pictures are shown with their colours as decoded.
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_colour.h"
#include "platform/pictures/picture_refusal.h"

namespace platform {

namespace {
bool NotRead(PictureRefusal* why) {
  Refuse(why, PictureRefusal::kUnknownKind);
  return false;
}
}  // namespace

bool DecodeWebp(std::string_view, Bitmap&, PixelLayout, Size, PictureRefusal* why) { return NotRead(why); }
bool DecodeHeif(std::string_view, Bitmap&, PixelLayout, Size, PictureRefusal* why) { return NotRead(why); }
bool DecodeAvif(std::string_view, Bitmap&, PixelLayout, Size, PictureRefusal* why) { return NotRead(why); }

PictureColour ColourFromCodePoints(int, int) { return PictureColour{}; }
bool ConvertToSrgb(Bitmap&, const PictureColour&) { return false; }

}  // namespace platform
