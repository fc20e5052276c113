// AVIF decoding through libavif with dav1d. The primary image is decoded whole to YUV,
// turned into 8-bit BGR(A) rows by libavif (its colour matrix and range), and reduced for
// the fit; the declared size is the library's own limit, so a damaged header costs no
// memory. libavif reports the file's rotation and mirroring (irot, imir) but leaves them
// to the caller: they are applied here, to the reduced picture, where they cost little.
#include <avif/avif.h>

#include <algorithm>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "platform/pictures/picture.h"
#include "platform/pictures/picture_colour.h"
#include "platform/pictures/picture_rows.h"

namespace platform {
namespace {

struct DecoderDestroy {
  void operator()(avifDecoder* decoder) const { avifDecoderDestroy(decoder); }
};

// The picture turned by `quarterTurns` quarter turns anticlockwise, then mirrored:
// left and right exchanged, or top and bottom.
Bitmap Transformed(const Bitmap& picture, int quarterTurns, bool mirror, int mirrorMode) {
  const int w = picture.width(), h = picture.height();
  const bool sideways = quarterTurns % 2 == 1;
  const int outW = sideways ? h : w, outH = sideways ? w : h;
  Bitmap out(outW, outH, UninitializedPixels{}, picture.layout());
  for (int y = 0; y < outH; ++y) {
    for (int x = 0; x < outW; ++x) {
      int tx = x, ty = y;  // the pixel of the turned picture that the mirror brings here
      if (mirror && mirrorMode == 1) tx = outW - 1 - x;
      if (mirror && mirrorMode == 0) ty = outH - 1 - y;
      int sx = tx, sy = ty;  // the source pixel an anticlockwise turn brings to (tx, ty)
      switch (quarterTurns) {
        case 1: sx = w - 1 - ty; sy = tx; break;
        case 2: sx = w - 1 - tx; sy = h - 1 - ty; break;
        case 3: sx = ty; sy = h - 1 - tx; break;
        default: break;
      }
      out.Set(x, y, picture.At(sx, sy));
    }
  }
  return out;
}

}  // namespace

bool DecodeAvif(std::string_view bytes, Bitmap& out, PixelLayout layout, Size fit) {
  try {
    std::unique_ptr<avifDecoder, DecoderDestroy> decoder(avifDecoderCreate());
    if (!decoder) return false;
    decoder->imageSizeLimit = static_cast<uint32_t>(kMaxPicturePixels);
    decoder->imageDimensionLimit = static_cast<uint32_t>(kMaxPictureSide);
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    decoder->maxThreads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (avifDecoderSetIOMemory(decoder.get(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) !=
            AVIF_RESULT_OK ||
        avifDecoderParse(decoder.get()) != AVIF_RESULT_OK || avifDecoderNextImage(decoder.get()) != AVIF_RESULT_OK)
      return false;
    const avifImage* image = decoder->image;
    if (!image || image->width == 0 || image->height == 0 || image->width > kMaxPictureSide ||
        image->height > kMaxPictureSide)
      return false;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    const bool alpha = image->alphaPlane != nullptr;
    rgb.format = alpha ? AVIF_RGB_FORMAT_BGRA : AVIF_RGB_FORMAT_BGR;
    rgb.depth = 8;
    rgb.rowBytes = image->width * (alpha ? 4u : 3u);
    std::vector<uint8_t> pixels(static_cast<size_t>(rgb.rowBytes) * image->height);
    rgb.pixels = pixels.data();
    if (avifImageYUVToRGB(image, &rgb) != AVIF_RESULT_OK) return false;

    const int quarterTurns = (image->transformFlags & AVIF_TRANSFORM_IROT) ? image->irot.angle % 4 : 0;
    const bool mirror = (image->transformFlags & AVIF_TRANSFORM_IMIR) != 0;
    // The fit applies to the picture as shown, so a picture turned sideways is reduced for
    // the fit turned with it.
    const Size reduceFor = quarterTurns % 2 == 1 ? Size{fit.height, fit.width} : fit;
    Bitmap decoded;
    if (!PictureFromRows(pixels.data(), rgb.rowBytes, static_cast<int>(image->width), static_cast<int>(image->height),
                         alpha ? RowFormat::kBgra : RowFormat::kBgr, reduceFor, layout, decoded))
      return false;
    std::vector<uint8_t>().swap(pixels);
    if (quarterTurns != 0 || mirror) decoded = Transformed(decoded, quarterTurns, mirror, image->imir.mode);
    PictureColour colour;
    if (image->icc.size > 0) {
      colour.icc.assign(reinterpret_cast<const char*>(image->icc.data), image->icc.size);
    } else {
      colour = ColourFromCodePoints(image->colorPrimaries, image->transferCharacteristics);
    }
    ConvertToSrgb(decoded, colour);
    out = std::move(decoded);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace platform
