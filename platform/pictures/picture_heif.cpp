// HEIC decoding through libheif with libde265. The library decodes the primary image whole
// (a phone's photo is a grid of tiles it puts together), applies the file's rotation and
// mirroring (irot, imir) and its colour matrix, and hands over 8-bit RGB rows, which are
// then reduced for the fit. So the declared size must fit the limit of a picture decoded
// whole; it is checked, and given to the library as its own limit, before any pixel memory
// is taken.
#include <libheif/heif.h>

#include <cmath>
#include <memory>
#include <new>

#include "platform/pictures/picture.h"
#include "platform/pictures/picture_colour.h"
#include "platform/pictures/picture_rows.h"

namespace platform {
namespace {

struct ContextFree {
  void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
  void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
  void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

// The profile the file gives its primary image: an ICC profile, or a coded description.
PictureColour ColourOf(const heif_image_handle* handle) {
  PictureColour colour;
  const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
  if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
    const size_t size = heif_image_handle_get_raw_color_profile_size(handle);
    colour.icc.resize(size);
    if (size == 0 || heif_image_handle_get_raw_color_profile(handle, colour.icc.data()).code != heif_error_Ok)
      colour.icc.clear();
    return colour;
  }
  heif_color_profile_nclx* nclx = nullptr;
  if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code == heif_error_Ok && nclx) {
    colour = ColourFromCodePoints(nclx->color_primaries, nclx->transfer_characteristics);
    heif_nclx_color_profile_free(nclx);
  }
  return colour;
}

}  // namespace

bool DecodeHeif(std::string_view bytes, Bitmap& out, PixelLayout layout, Size fit) {
  try {
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context) return false;
    // The library's own limit is a square of this side.
    heif_context_set_maximum_image_size_limit(context.get(),
                                              static_cast<int>(std::sqrt(static_cast<double>(kMaxPicturePixels))));
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr).code !=
        heif_error_Ok)
      return false;
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok) return false;
    std::unique_ptr<heif_image_handle, HandleRelease> handle(rawHandle);
    const int64_t width = heif_image_handle_get_width(handle.get());
    const int64_t height = heif_image_handle_get_height(handle.get());
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        static_cast<uint64_t>(width * height) > kMaxPicturePixels)
      return false;
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options) return false;
    options->convert_hdr_to_8bit = 1;
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get())
            .code != heif_error_Ok)
      return false;
    std::unique_ptr<heif_image, ImageRelease> image(rawImage);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int decodedWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int decodedHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || stride <= 0 || heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8)
      return false;
    Bitmap decoded;
    if (!PictureFromRows(pixels, static_cast<size_t>(stride), decodedWidth, decodedHeight,
                         alpha ? RowFormat::kRgba : RowFormat::kRgb, fit, layout, decoded))
      return false;
    image.reset();
    ConvertToSrgb(decoded, ColourOf(handle.get()));
    out = std::move(decoded);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace platform
