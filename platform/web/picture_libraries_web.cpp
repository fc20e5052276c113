// The page's WebP, HEIC and AVIF decoders and its colour conversion: calls into the picture
// decoder module (app/web/pictures_main.cpp), a WebAssembly module of its own that the page
// fetches only when a picture needs it (site.js: pomuranPictureDecoder), so that a first
// visit never downloads those libraries. Once it is loaded the calls are synchronous: the
// bytes or pixels are copied into its memory, it works, and the pixels are copied back.
// Before it is loaded (or where it could not be fetched) these formats are refused as not
// read and colours are shown as decoded, as in a build without the libraries.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "platform/pictures/picture.h"
#include "platform/pictures/picture_colour.h"
#include "platform/pictures/picture_refusal.h"

namespace platform {
namespace {

// The decoder module's instance, when it is loaded.
EM_JS(int, pomu_picture_decoder_loaded, (), {
  return globalThis.pomuranPictureDecoder && globalThis.pomuranPictureDecoder.module ? 1 : 0;
});

// Decodes the file in the decoder module; answers the refusal (0: decoded, -1: no module)
// and, when decoded, the held picture's width and height in `size`.
EM_JS(int, pomu_picture_decode, (int kind, const char* bytes, int length, int fitWidth, int fitHeight, int threeBytes,
                                 int* size), {
  const pictures = globalThis.pomuranPictureDecoder && globalThis.pomuranPictureDecoder.module;
  if (!pictures) return -1;
  const at = pictures._malloc(length);
  if (!at) return 3;  // too large for this machine
  pictures.HEAPU8.set(HEAPU8.subarray(bytes, bytes + length), at);
  let refusal;
  try {
    refusal = pictures._pomuran_pictures_decode(kind, at, length, fitWidth, fitHeight, threeBytes);
  } catch (error) {
    // Stopped inside (see pomuranPictureDecoder.discard): taken as too large for this machine.
    console.warn('picture decoder:', error);
    globalThis.pomuranPictureDecoder.discard();
    return 3;
  }
  pictures._free(at);
  if (refusal === 0) {
    const shape = pictures._pomuran_pictures_held() >> 2;
    HEAP32[size >> 2] = pictures.HEAP32[shape];
    HEAP32[(size >> 2) + 1] = pictures.HEAP32[shape + 1];
  }
  return refusal;
});

// Copies the held picture's pixels to `to` (`length` bytes) and lets it go there.
EM_JS(void, pomu_picture_take, (uint8_t* to, int length), {
  const pictures = globalThis.pomuranPictureDecoder.module;
  const from = pictures.HEAP32[(pictures._pomuran_pictures_held() >> 2) + 3];
  HEAPU8.set(pictures.HEAPU8.subarray(from, from + length), to);
  pictures._pomuran_pictures_release();
});

// Converts the pixels at `pixels` to sRGB in the decoder module (see
// pomuran_pictures_to_srgb); answers whether they were converted.
EM_JS(int, pomu_picture_to_srgb, (uint8_t* pixels, int width, int height, int threeBytes, const char* icc, int iccSize,
                                  const double* primaries, int transfer, double gamma), {
  const pictures = globalThis.pomuranPictureDecoder && globalThis.pomuranPictureDecoder.module;
  if (!pictures) return 0;
  const length = width * height * (threeBytes ? 3 : 4);
  const into = pictures._pomuran_pictures_hold(width, height, threeBytes);
  if (!into) return 0;
  pictures.HEAPU8.set(HEAPU8.subarray(pixels, pixels + length), into);
  const description = pictures._malloc(iccSize + 64);
  if (!description) { pictures._pomuran_pictures_release(); return 0; }
  pictures.HEAPU8.set(HEAPU8.subarray(icc, icc + iccSize), description + 64);
  if (primaries) pictures.HEAPF64.set(HEAPF64.subarray(primaries >> 3, (primaries >> 3) + 8), description >> 3);
  let converted = 0;
  try {
    converted = pictures._pomuran_pictures_to_srgb(description + 64, iccSize, primaries ? description : 0, transfer, gamma);
    if (converted) {
      const from = pictures.HEAP32[(pictures._pomuran_pictures_held() >> 2) + 3];
      HEAPU8.set(pictures.HEAPU8.subarray(from, from + length), pixels);
    }
  } catch (error) {
    console.warn('picture decoder:', error);
    globalThis.pomuranPictureDecoder.discard();
    return 0;
  }
  pictures._free(description);
  pictures._pomuran_pictures_release();
  return converted;
});

uint8_t* PixelsOf(Bitmap& picture) {
  return picture.layout() == PixelLayout::kThreeBytes ? picture.ThreeByteRow(0) : reinterpret_cast<uint8_t*>(picture.data());
}

size_t ByteCount(const Bitmap& picture) {
  return static_cast<size_t>(picture.width()) * static_cast<size_t>(picture.height()) *
         (picture.layout() == PixelLayout::kThreeBytes ? 3 : 4);
}

bool Decode(int kind, std::string_view bytes, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  const bool threeBytes = layout == PixelLayout::kThreeBytes;
  int32_t size[2] = {0, 0};
  const int refusal = bytes.empty() ? static_cast<int>(PictureRefusal::kDamaged)
                                    : pomu_picture_decode(kind, bytes.data(), static_cast<int>(bytes.size()), fit.width,
                                                          fit.height, threeBytes ? 1 : 0, size);
  if (refusal < 0) {  // no decoder here: a format this page does not read yet
    Refuse(why, PictureRefusal::kUnknownKind);
    return false;
  }
  if (refusal > 0) {
    Refuse(why, static_cast<PictureRefusal>(refusal));
    return false;
  }
  try {
    Bitmap picture(size[0], size[1], UninitializedPixels{}, layout);
    pomu_picture_take(PixelsOf(picture), static_cast<int>(ByteCount(picture)));
    out = std::move(picture);
  } catch (const std::bad_alloc&) {
    pomu_picture_take(nullptr, 0);
    Refuse(why, PictureRefusal::kTooLarge);
    return false;
  }
  return true;
}

}  // namespace

bool DecodeWebp(std::string_view bytes, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  return Decode(0, bytes, out, layout, fit, why);
}
bool DecodeHeif(std::string_view bytes, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  return Decode(1, bytes, out, layout, fit, why);
}
bool DecodeAvif(std::string_view bytes, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  return Decode(2, bytes, out, layout, fit, why);
}

bool ConvertToSrgb(Bitmap& picture, const PictureColour& colour) {
  if (colour.IsSrgb() || picture.empty() || !pomu_picture_decoder_loaded()) return false;
  double primaries[8];
  if (colour.primaries) {
    const PictureColour::Primaries& p = *colour.primaries;
    const double values[8] = {p.whiteX, p.whiteY, p.redX, p.redY, p.greenX, p.greenY, p.blueX, p.blueY};
    std::copy(values, values + 8, primaries);
  }
  const int transfer = colour.transfer == PictureColour::Transfer::kBt709   ? 1
                       : colour.transfer == PictureColour::Transfer::kPower ? 2
                                                                            : 0;
  return pomu_picture_to_srgb(PixelsOf(picture), picture.width(), picture.height(),
                              picture.layout() == PixelLayout::kThreeBytes ? 1 : 0, colour.icc.data(),
                              static_cast<int>(colour.icc.size()), colour.primaries ? primaries : nullptr, transfer,
                              colour.gamma) != 0;
}

}  // namespace platform
