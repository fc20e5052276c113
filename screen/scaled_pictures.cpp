// Form pictures resized for the screen's DPI.
#include "screen/scaled_pictures.h"

#include "platform/pictures/bitmap_scale.h"
#include "platform/forms/form_pictures.h"

using platform::DecodeLargestFormPicture;

namespace {

// The test for `of` above zero comes first because it guards the remainder from dividing by zero;
// `length >= of` turns away a length of 0, whose remainder would also be 0.
bool WholeMultiple(int length, int of) { return of > 0 && length >= of && length % of == 0; }

}  // namespace

// The ball controls size themselves to their picture, so the result has to be width x height
// itself, on the fallback path too.
std::shared_ptr<const platform::Bitmap> ScaledFormPicture(const std::string& name, int width, int height,
                                                          platform::Color key, platform::Color fallback) {
  platform::Bitmap source;
  if (!DecodeLargestFormPicture(name, source)) return std::make_shared<const platform::Bitmap>(width, height, fallback);
  return std::make_shared<const platform::Bitmap>(platform::ScaleKeyedPicture(source, width, height, key));
}

std::shared_ptr<const platform::Bitmap> StretchedFormPicture(const std::string& name, int width, int height,
                                                             platform::Color key, platform::Color fallback) {
  platform::Bitmap source;
  if (!DecodeLargestFormPicture(name, source)) return std::make_shared<const platform::Bitmap>(width, height, fallback);
  // A 460 x 960 source passes for 460 x 1920 (1 and 2 times) but not for 345 x 720, which gets a
  // scaled copy.
  if (WholeMultiple(width, source.width()) && WholeMultiple(height, source.height())) {
    // This bitmap keeps the source's size, not width x height, so it only suits a control with
    // stretching on.
    return std::make_shared<const platform::Bitmap>(std::move(source));
  }
  return std::make_shared<const platform::Bitmap>(platform::ScaleKeyedPicture(source, width, height, key));
}
