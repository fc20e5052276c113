// AVIF decoding through libavif with dav1d. The primary image is decoded whole to YUV,
// reduced for the fit in YUV (picture_avif_reduce.h), and only then turned into 8-bit
// BGR(A) rows by libavif (its colour matrix and range); the declared size is the library's
// own limit, so a damaged header costs no memory. libavif reports the file's rotation and mirroring (irot, imir) but leaves them
// to the caller: they are applied here, to the reduced picture, where they cost little.
#include <avif/avif.h>

#include <algorithm>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "platform/pictures/picture.h"
#include "platform/pictures/picture_avif_reduce.h"
#include "platform/pictures/picture_colour.h"
#include "platform/pictures/picture_reduce.h"
#include "platform/pictures/picture_rows.h"

namespace platform {
namespace {

struct DecoderDestroy {
  void operator()(avifDecoder* decoder) const { avifDecoderDestroy(decoder); }
};
struct ImageDestroy {
  void operator()(avifImage* image) const { avifImageDestroy(image); }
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
    const avifImage* decoded = decoder->image;
    if (!decoded || decoded->width == 0 || decoded->height == 0 || decoded->width > kMaxPictureSide ||
        decoded->height > kMaxPictureSide)
      return false;
    const int quarterTurns = (decoded->transformFlags & AVIF_TRANSFORM_IROT) ? decoded->irot.angle % 4 : 0;
    const bool mirror = (decoded->transformFlags & AVIF_TRANSFORM_IMIR) != 0;
    const int mirrorMode = decoded->imir.mode;
    // The fit applies to the picture as shown, so a picture turned sideways is reduced for
    // the fit turned with it.
    const Size reduceFor = quarterTurns % 2 == 1 ? Size{fit.height, fit.width} : fit;
    const int factor =
        ReductionFactor(decoded->width, decoded->height, reduceFor, static_cast<int>(kMaxPictureSide));
    // What is needed of the decoded image once its pixels are reduced.
    PictureColour colour;
    if (decoded->icc.size > 0) {
      colour.icc.assign(reinterpret_cast<const char*>(decoded->icc.data), decoded->icc.size);
    } else {
      colour = ColourFromCodePoints(decoded->colorPrimaries, decoded->transferCharacteristics);
    }
    std::unique_ptr<avifImage, ImageDestroy> reduced;
    if (factor > 1) {
      reduced.reset(ReducedAvifImage(*decoded, factor));
      if (!reduced) return false;
      // The full-size planes and the decoder's buffers go before the RGB rows are made.
      decoder.reset();
    }
    const avifImage* image = reduced ? reduced.get() : decoded;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    const bool alpha = image->alphaPlane != nullptr;
    rgb.format = alpha ? AVIF_RGB_FORMAT_BGRA : AVIF_RGB_FORMAT_BGR;
    rgb.depth = 8;
    rgb.rowBytes = image->width * (alpha ? 4u : 3u);
    Bitmap picture;
    std::vector<uint8_t> pixels;
    // An opaque picture wanted in three bytes a pixel is converted straight into it.
    const bool direct = !alpha && layout == PixelLayout::kThreeBytes;
    if (direct) {
      picture = Bitmap(static_cast<int>(image->width), static_cast<int>(image->height), UninitializedPixels{}, layout);
      rgb.pixels = picture.ThreeByteRow(0);
    } else {
      pixels.resize(static_cast<size_t>(rgb.rowBytes) * image->height);
      rgb.pixels = pixels.data();
    }
    if (avifImageYUVToRGB(image, &rgb) != AVIF_RESULT_OK) return false;
    if (!direct && !PictureFromRows(pixels.data(), rgb.rowBytes, static_cast<int>(image->width),
                                    static_cast<int>(image->height), alpha ? RowFormat::kBgra : RowFormat::kBgr,
                                    Size{}, layout, picture))
      return false;
    std::vector<uint8_t>().swap(pixels);
    reduced.reset();
    decoder.reset();
    if (quarterTurns != 0 || mirror) picture = Transformed(picture, quarterTurns, mirror, mirrorMode);
    ConvertToSrgb(picture, colour);
    out = std::move(picture);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace platform
