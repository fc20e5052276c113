// The page's picture decoder: a WebAssembly module of its own (pomuran_pictures.js/.wasm),
// which the page fetches only when a picture needs it (site.js), holding the WebP, HEIC and
// AVIF decoders and the colour conversion to sRGB, the same code as the other programs'
// (platform/pictures/) on the same libraries. The page's module calls it synchronously
// (platform/web/picture_libraries_web.cpp): it copies a file's bytes in, asks for a
// decode, and copies the pixels out of the one picture held here; or it copies a decoded
// picture in, asks for its conversion, and copies it back.
#include <emscripten.h>

#include <cstdint>
#include <new>

#include "platform/pictures/bitmap.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_colour.h"
#include "platform/pictures/picture_refusal.h"

namespace {

platform::Bitmap held;
// What the page reads of the held picture: width, height, three bytes a pixel (0 or 1),
// and where its pixels start (rows without padding).
int32_t shape[4];

uint8_t* PixelsOf(platform::Bitmap& picture) {
  return picture.layout() == platform::PixelLayout::kThreeBytes ? picture.ThreeByteRow(0)
                                                                 : reinterpret_cast<uint8_t*>(picture.data());
}

platform::PixelLayout LayoutOf(int threeBytes) {
  return threeBytes ? platform::PixelLayout::kThreeBytes : platform::PixelLayout::kFourBytes;
}

}  // namespace

extern "C" {

// Decodes a WebP (kind 0), HEIC (1) or AVIF (2) file into the held picture, in the layout
// asked for and reduced for the fit as everywhere; answers the refusal (0: decoded).
EMSCRIPTEN_KEEPALIVE int pomuran_pictures_decode(int kind, const char* bytes, int size, int fitWidth, int fitHeight,
                                                 int threeBytes) {
  held = platform::Bitmap();
  if (size <= 0) return static_cast<int>(platform::PictureRefusal::kDamaged);
  const std::string_view file(bytes, static_cast<size_t>(size));
  const platform::Size fit{fitWidth, fitHeight};
  platform::PictureRefusal why = platform::PictureRefusal::kNone;
  bool decoded = false;
  switch (kind) {
    case 0:
      decoded = platform::DecodeWebp(file, held, LayoutOf(threeBytes), fit, &why);
      break;
    case 1:
      decoded = platform::DecodeHeif(file, held, LayoutOf(threeBytes), fit, &why);
      break;
    case 2:
      decoded = platform::DecodeAvif(file, held, LayoutOf(threeBytes), fit, &why);
      break;
    default:
      why = platform::PictureRefusal::kUnknownKind;
  }
  if (decoded && !held.empty()) return 0;
  held = platform::Bitmap();
  return static_cast<int>(why == platform::PictureRefusal::kNone ? platform::PictureRefusal::kDamaged : why);
}

// Makes the held picture a fresh one of this size and layout for the page to copy a picture
// into (for pomuran_pictures_to_srgb); answers where its pixels go, or null when there is
// no memory for it.
EMSCRIPTEN_KEEPALIVE uint8_t* pomuran_pictures_hold(int width, int height, int threeBytes) {
  held = platform::Bitmap();
  if (width <= 0 || height <= 0 || static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > platform::kMaxPicturePixels)
    return nullptr;
  try {
    held = platform::Bitmap(width, height, platform::UninitializedPixels{}, LayoutOf(threeBytes));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return PixelsOf(held);
}

// The held picture's shape: {width, height, three bytes a pixel, address of its pixels}.
EMSCRIPTEN_KEEPALIVE const int32_t* pomuran_pictures_held() {
  shape[0] = held.width();
  shape[1] = held.height();
  shape[2] = held.layout() == platform::PixelLayout::kThreeBytes ? 1 : 0;
  shape[3] = held.empty() ? 0 : static_cast<int32_t>(reinterpret_cast<uintptr_t>(PixelsOf(held)));
  return shape;
}

// Converts the held picture to sRGB from the colours described: an ICC profile (`icc`, its
// size), or else the primaries (eight CIE xy values: white, red, green, blue; null for
// sRGB's), the transfer (0 sRGB, 1 BT.709, 2 a power of `gamma`). Answers 1 when converted.
EMSCRIPTEN_KEEPALIVE int pomuran_pictures_to_srgb(const char* icc, int iccSize, const double* primaries, int transfer,
                                                  double gamma) {
  platform::PictureColour colour;
  if (icc && iccSize > 0) colour.icc.assign(icc, static_cast<size_t>(iccSize));
  if (primaries)
    colour.primaries = platform::PictureColour::Primaries{primaries[0], primaries[1], primaries[2], primaries[3],
                                                          primaries[4], primaries[5], primaries[6], primaries[7]};
  if (transfer == 1) colour.transfer = platform::PictureColour::Transfer::kBt709;
  if (transfer == 2) colour.transfer = platform::PictureColour::Transfer::kPower;
  colour.gamma = gamma;
  return platform::ConvertToSrgb(held, colour) ? 1 : 0;
}

// Lets the held picture go once the page has its pixels.
EMSCRIPTEN_KEEPALIVE void pomuran_pictures_release() { held = platform::Bitmap(); }

}  // extern "C"
