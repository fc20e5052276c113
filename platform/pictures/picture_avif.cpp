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
#include "platform/pictures/picture_orientation.h"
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

// The EXIF orientation that shows a picture as its irot (quarter turns anticlockwise) and
// then its imir (0: top and bottom exchanged; 1: left and right) say.
int OrientationOf(const avifImage& image) {
  const int turns = (image.transformFlags & AVIF_TRANSFORM_IROT) ? image.irot.angle % 4 : 0;
  const int mirror = (image.transformFlags & AVIF_TRANSFORM_IMIR) ? 1 + (image.imir.mode == 1 ? 0 : 1) : 0;
  // Rows: turns 0 to 3; columns: no mirror, left and right exchanged, top and bottom.
  static const int kOrientation[4][3] = {{1, 2, 4}, {8, 7, 5}, {3, 4, 2}, {6, 5, 7}};
  return kOrientation[turns][mirror];
}

// What a libavif result tells the user.
PictureRefusal RefusalOf(avifResult result) {
  switch (result) {
    case AVIF_RESULT_OUT_OF_MEMORY:
      return PictureRefusal::kTooLarge;
    case AVIF_RESULT_INVALID_FTYP:
    case AVIF_RESULT_NO_CODEC_AVAILABLE:
    case AVIF_RESULT_NOT_IMPLEMENTED:
      return PictureRefusal::kUnknownKind;
    default:
      return PictureRefusal::kDamaged;
  }
}

}  // namespace

bool DecodeAvif(std::string_view bytes, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  const auto refuse = [why](PictureRefusal reason) {
    Refuse(why, reason);
    return false;
  };
  try {
    std::unique_ptr<avifDecoder, DecoderDestroy> decoder(avifDecoderCreate());
    if (!decoder) return refuse(PictureRefusal::kTooLarge);
    decoder->imageSizeLimit = static_cast<uint32_t>(kMaxPicturePixels);
    decoder->imageDimensionLimit = static_cast<uint32_t>(kMaxPictureSide);
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    decoder->maxThreads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    avifResult result = avifDecoderSetIOMemory(decoder.get(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (result == AVIF_RESULT_OK) result = avifDecoderParse(decoder.get());
    if (result == AVIF_RESULT_OK) result = avifDecoderNextImage(decoder.get());
    if (result != AVIF_RESULT_OK) return refuse(RefusalOf(result));
    const avifImage* decoded = decoder->image;
    if (!decoded || decoded->width == 0 || decoded->height == 0) return refuse(PictureRefusal::kDamaged);
    if (decoded->width > kMaxPictureSide || decoded->height > kMaxPictureSide) return refuse(PictureRefusal::kTooLarge);
    const int orientation = OrientationOf(*decoded);
    const Size reduceFor = StoredFit(fit, orientation);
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
      if (!reduced) return refuse(PictureRefusal::kTooLarge);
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
    result = avifImageYUVToRGB(image, &rgb);
    if (result != AVIF_RESULT_OK) return refuse(RefusalOf(result));
    if (!direct && !PictureFromRows(pixels.data(), rgb.rowBytes, static_cast<int>(image->width),
                                    static_cast<int>(image->height), alpha ? RowFormat::kBgra : RowFormat::kBgr,
                                    Size{}, layout, picture))
      return refuse(PictureRefusal::kTooLarge);
    std::vector<uint8_t>().swap(pixels);
    reduced.reset();
    decoder.reset();
    ConvertToSrgb(picture, colour);
    out = Upright(std::move(picture), orientation);
    return true;
  } catch (const std::bad_alloc&) {
    return refuse(PictureRefusal::kTooLarge);
  }
}

}  // namespace platform
