// WebP decoding through libwebp. A picture larger than its fit is decoded scaled by the
// library, which reduces each row as it is decoded, so the full-size pixels are never
// made. An opaque picture wanted in three bytes a pixel is decoded straight into it.
// Animated files are refused (their first frame would need the demuxer).
#include <webp/decode.h>

#include <new>
#include <vector>

#include "platform/pictures/icc_profile.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_colour.h"
#include "platform/pictures/picture_reduce.h"
#include "platform/pictures/picture_rows.h"

namespace platform {

bool DecodeWebp(std::string_view bytes, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(data, bytes.size(), &config.input) != VP8_STATUS_OK) {
    Refuse(why, PictureRefusal::kDamaged);
    return false;
  }
  const WebPBitstreamFeatures& features = config.input;
  if (features.has_animation) {  // a moving picture is not a background
    Refuse(why, PictureRefusal::kUnknownKind);
    return false;
  }
  if (features.width <= 0 || features.height <= 0) {
    Refuse(why, PictureRefusal::kDamaged);
    return false;
  }
  const int factor = ReductionFactor(features.width, features.height, fit, static_cast<int>(kMaxPictureSide));
  const int width = ReducedLength(features.width, factor), height = ReducedLength(features.height, factor);
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPicturePixels) {
    Refuse(why, PictureRefusal::kTooLarge);
    return false;
  }
  if (factor > 1) {
    config.options.use_scaling = 1;
    config.options.scaled_width = width;
    config.options.scaled_height = height;
  }
  config.options.use_threads = 1;
  // Premultiplied alpha is the colour over black, which is how transparency is shown.
  const bool direct = !features.has_alpha && layout == PixelLayout::kThreeBytes;
  const size_t bytesPerPixel = features.has_alpha ? 4 : 3;
  const size_t stride = static_cast<size_t>(width) * bytesPerPixel;
  try {
    Bitmap decoded;
    std::vector<uint8_t> buffer;
    uint8_t* target;
    if (direct) {
      decoded = Bitmap(width, height, UninitializedPixels{}, PixelLayout::kThreeBytes);
      target = decoded.ThreeByteRow(0);
    } else {
      buffer.resize(stride * static_cast<size_t>(height));
      target = buffer.data();
    }
    config.output.colorspace = features.has_alpha ? MODE_bgrA : MODE_BGR;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = target;
    config.output.u.RGBA.stride = static_cast<int>(stride);
    config.output.u.RGBA.size = stride * static_cast<size_t>(height);
    const bool ok = WebPDecode(data, bytes.size(), &config) == VP8_STATUS_OK;
    WebPFreeDecBuffer(&config.output);
    if (!ok) {
      Refuse(why, PictureRefusal::kDamaged);
      return false;
    }
    if (!direct && !PictureFromRows(buffer.data(), stride, width, height,
                                    features.has_alpha ? RowFormat::kBgrx : RowFormat::kBgr, Size{}, layout, decoded)) {
      Refuse(why, PictureRefusal::kTooLarge);
      return false;
    }
    PictureColour colour;
    colour.icc = WebpIccProfile(bytes);
    ConvertToSrgb(decoded, colour);
    out = std::move(decoded);
    return true;
  } catch (const std::bad_alloc&) {
    Refuse(why, PictureRefusal::kTooLarge);
    return false;
  }
}

}  // namespace platform
