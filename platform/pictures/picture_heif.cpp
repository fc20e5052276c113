// HEIC decoding through libheif with libde265. The library decodes the primary image whole
// (a phone's photo is a grid of tiles it puts together) and applies the file's rotation and
// mirroring (irot, imir). The picture comes as its Y'CbCr planes, which are reduced for the
// fit (picture_planes.h) and then turned into RGB by the file's colour matrix, as libheif
// would, straight into the picture: the whole RGB picture is never made. One of an unusual
// matrix comes from libheif as 8-bit RGB rows instead. The declared size must fit the limit of a picture decoded whole; it is checked,
// and given to the library as its own limit, before any pixel memory is taken.
#include <libheif/heif.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "platform/pictures/byte_order.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_colour.h"
#include "platform/pictures/picture_planes.h"
#include "platform/pictures/picture_reduce.h"
#include "platform/pictures/picture_rows.h"
#include "platform/pictures/ycbcr_to_rgb.h"

namespace platform {
namespace {

// Whether the file's metadata box names an AV1 picture item ("av01"): an ISO file of AV1
// pictures that does not call itself AVIF (AVIF files go to libavif). Such a file is refused
// as a format not read, everywhere alike: the Windows builds' libheif has no AV1 decoder,
// and the AV1 decoder of Debian's libheif loses memory on every damaged such file. The
// top-level boxes are walked to the "meta" box, whose bytes are searched for the item type.
bool NamesAv1Pictures(std::string_view file) {
  size_t at = 0;
  while (at + 8 <= file.size()) {
    uint64_t size = BigEndian32(file, at);
    size_t header = 8;
    if (size == 1) {  // a 64-bit size follows the type
      if (at + 16 > file.size()) return false;
      size = (static_cast<uint64_t>(BigEndian32(file, at + 8)) << 32) | BigEndian32(file, at + 12);
      header = 16;
    }
    if (size == 0) size = file.size() - at;  // the last box, to the end of the file
    if (size < header) return false;
    if (file.substr(at + 4, 4) == "meta") {
      const std::string_view meta = file.substr(at, static_cast<size_t>(std::min<uint64_t>(size, file.size() - at)));
      return meta.find("av01") != std::string_view::npos;
    }
    if (size > file.size() - at) return false;
    at += static_cast<size_t>(size);
  }
  return false;
}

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
  // libheif hands out the description it made even when it answers an error (a code point
  // it does not know), so it is freed whatever the answer.
  heif_color_profile_nclx* nclx = nullptr;
  const bool described = heif_image_handle_get_nclx_color_profile(handle, &nclx).code == heif_error_Ok;
  if (described && nclx) colour = ColourFromCodePoints(nclx->color_primaries, nclx->transfer_characteristics);
  if (nclx) heif_nclx_color_profile_free(nclx);
  return colour;
}

using Image = std::unique_ptr<heif_image, ImageRelease>;

// The matrix libheif converts `image` with: the colour description it carries (from the
// file's colour box), or libheif's default (BT.601, full range).
bool MatrixOf(const heif_image* image, int bitDepth, YcbcrToRgb& matrix) {
  int coefficients = 6;
  bool fullRange = true;
  heif_color_profile_nclx* nclx = nullptr;
  if (heif_image_get_nclx_color_profile(image, &nclx).code == heif_error_Ok && nclx) {
    coefficients = nclx->matrix_coefficients;
    fullRange = nclx->full_range_flag != 0;
  }
  if (nclx) heif_nclx_color_profile_free(nclx);  // made even with an error, as above
  return YcbcrToRgb::For(coefficients, fullRange, bitDepth, matrix);
}

// The Y'CbCr planes of `image`, reduced for `fit` (by the largest whole factor that still
// covers it), converted into a picture in `layout`; false (and nothing in `out`) for planes
// this does not take, which the caller then has libheif convert.
bool PictureFromPlanes(const heif_image* image, Size fit, PixelLayout layout, Bitmap& out) {
  if (heif_image_get_colorspace(image) != heif_colorspace_YCbCr) return false;
  int shiftX = 0, shiftY = 0;
  switch (heif_image_get_chroma_format(image)) {
    case heif_chroma_420: shiftX = shiftY = 1; break;
    case heif_chroma_422: shiftX = 1; break;
    case heif_chroma_444: break;
    default: return false;
  }
  const int depth = heif_image_get_bits_per_pixel_range(image, heif_channel_Y);
  const int width = heif_image_get_width(image, heif_channel_Y), height = heif_image_get_height(image, heif_channel_Y);
  YcbcrToRgb matrix;
  if (width <= 0 || height <= 0 || !MatrixOf(image, depth, matrix)) return false;
  // The decoded size decides, which a damaged file may make other than the size it declares.
  const int factor = ReductionFactor(width, height, fit, static_cast<int>(kMaxPictureSide));
  const bool wide = depth > 8;
  const bool alpha = heif_image_has_channel(image, heif_channel_Alpha) != 0;
  // Y, Cb, Cr and alpha: the planes as decoded, or reduced to the reduced picture's size
  // (chroma too: each reduced pixel gets the average of the chroma samples over its block,
  // not a sample shared with its neighbour).
  const heif_channel channels[4] = {heif_channel_Y, heif_channel_Cb, heif_channel_Cr, heif_channel_Alpha};
  SamplePlane planes[4];
  std::vector<uint8_t> reduced[4];
  for (int i = 0; i < (alpha ? 4 : 3); ++i) {
    int stride = 0;
    const uint8_t* samples = heif_image_get_plane_readonly(image, channels[i], &stride);
    const int planeWidth = heif_image_get_width(image, channels[i]), planeHeight = heif_image_get_height(image, channels[i]);
    // Every plane must hold the samples the picture's size asks of it.
    const bool chromaPlane = i == 1 || i == 2;
    const int needWidth = chromaPlane ? (width + (1 << shiftX) - 1) >> shiftX : width;
    const int needHeight = chromaPlane ? (height + (1 << shiftY) - 1) >> shiftY : height;
    if (!samples || planeWidth < needWidth || planeHeight < needHeight ||
        stride < needWidth * (wide ? 2 : 1) || heif_image_get_bits_per_pixel_range(image, channels[i]) != depth)
      return false;
    planes[i] = {samples, static_cast<size_t>(stride)};
    if (factor == 1) continue;
    const size_t rowBytes = static_cast<size_t>(ReducedLength(width, factor)) * (wide ? 2 : 1);
    reduced[i].resize(rowBytes * static_cast<size_t>(ReducedLength(height, factor)));
    ReducePlane(planes[i], static_cast<uint32_t>(width), static_cast<uint32_t>(height), factor, wide,
                reduced[i].data(), rowBytes, chromaPlane ? shiftX : 0, chromaPlane ? shiftY : 0);
    planes[i] = {reduced[i].data(), rowBytes};
  }
  if (factor > 1) shiftX = shiftY = 0;  // the reduced chroma planes are of the picture's size
  const auto at = [&](int plane, int x, int y) -> int {
    const uint8_t* row = planes[plane].samples + static_cast<size_t>(y) * planes[plane].rowBytes;
    return wide ? reinterpret_cast<const uint16_t*>(row)[x] : row[x];
  };
  const int top = (1 << depth) - 1;
  const int outWidth = ReducedLength(width, factor), outHeight = ReducedLength(height, factor);
  Bitmap picture(outWidth, outHeight, UninitializedPixels{}, layout);
  std::vector<Color> row(static_cast<size_t>(outWidth));
  for (int y = 0; y < outHeight; ++y) {
    for (int x = 0; x < outWidth; ++x) {
      // Each chroma sample serves the pixels it covers, as libheif's own conversion does.
      Color c = matrix.Convert(at(0, x, y), at(1, x >> shiftX, y >> shiftY), at(2, x >> shiftX, y >> shiftY));
      const int a = alpha ? at(3, x, y) : top;
      if (a != top) {
        // Over black, as every transparent picture is shown.
        const double share = static_cast<double>(a) / top;
        c = Rgb(static_cast<uint8_t>(std::lround(((c >> 16) & 0xFF) * share)),
                static_cast<uint8_t>(std::lround(((c >> 8) & 0xFF) * share)),
                static_cast<uint8_t>(std::lround((c & 0xFF) * share)));
      }
      row[x] = c;
    }
    picture.SetRow(y, row.data());
  }
  out = std::move(picture);
  return true;
}

// What a libheif error tells the user.
PictureRefusal RefusalOf(const heif_error& error) {
  switch (error.code) {
    case heif_error_Memory_allocation_error:
      return PictureRefusal::kTooLarge;
    case heif_error_Unsupported_filetype:
    case heif_error_Unsupported_feature:
      return PictureRefusal::kUnknownKind;
    default:
      return PictureRefusal::kDamaged;
  }
}

}  // namespace

bool DecodeHeif(std::string_view bytes, Bitmap& out, PixelLayout layout, Size fit, PictureRefusal* why) {
  const auto refuse = [why](PictureRefusal reason) {
    Refuse(why, reason);
    return false;
  };
  try {
    // libheif registers its decoders once; a function-local static makes that safe when two
    // threads decode their first pictures at once.
    static const bool initialised = heif_init(nullptr).code == heif_error_Ok;
    if (!initialised) return refuse(PictureRefusal::kUnknownKind);
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context) return refuse(PictureRefusal::kTooLarge);
    // The library's own limit is a square of this side.
    heif_context_set_maximum_image_size_limit(context.get(),
                                              static_cast<int>(std::sqrt(static_cast<double>(kMaxPicturePixels))));
    if (NamesAv1Pictures(bytes)) return refuse(PictureRefusal::kUnknownKind);
    heif_error error = heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr);
    if (error.code != heif_error_Ok) return refuse(RefusalOf(error));
    heif_image_handle* rawHandle = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    if (error.code != heif_error_Ok) return refuse(RefusalOf(error));
    std::unique_ptr<heif_image_handle, HandleRelease> handle(rawHandle);
    const int64_t width = heif_image_handle_get_width(handle.get());
    const int64_t height = heif_image_handle_get_height(handle.get());
    if (width <= 0 || height <= 0) return refuse(PictureRefusal::kDamaged);
    if (width > kMaxPictureSide || height > kMaxPictureSide || static_cast<uint64_t>(width * height) > kMaxPicturePixels)
      return refuse(PictureRefusal::kTooLarge);
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options) return refuse(PictureRefusal::kTooLarge);
    Bitmap decoded;
    Image image;
    {
      heif_image* planar = nullptr;
      options->convert_hdr_to_8bit = 0;  // the planes are averaged at their own depth
      // 4:2:0 as phones store it (libheif's "original" colour space would be RGB): other
      // layouts are converted by libheif, which costs little beside the reduction.
      error = heif_decode_image(handle.get(), &planar, heif_colorspace_YCbCr, heif_chroma_420, options.get());
      if (error.code != heif_error_Ok) return refuse(RefusalOf(error));
      image.reset(planar);
      if (!PictureFromPlanes(image.get(), fit, layout, decoded)) image.reset();
      options->convert_hdr_to_8bit = 1;
    }
    if (decoded.empty()) {
      heif_image* rawImage = nullptr;
      error = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                                alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
      if (error.code != heif_error_Ok) return refuse(RefusalOf(error));
      image.reset(rawImage);
      int stride = 0;
      const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
      const int decodedWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
      const int decodedHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
      if (!pixels || stride <= 0 || heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8)
        return refuse(PictureRefusal::kDamaged);
      if (!PictureFromRows(pixels, static_cast<size_t>(stride), decodedWidth, decodedHeight,
                           alpha ? RowFormat::kRgba : RowFormat::kRgb, fit, layout, decoded))
        return refuse(PictureRefusal::kTooLarge);
    }
    image.reset();
    ConvertToSrgb(decoded, ColourOf(handle.get()));
    out = std::move(decoded);
    return true;
  } catch (const std::bad_alloc&) {
    return refuse(PictureRefusal::kTooLarge);
  }
}

}  // namespace platform
