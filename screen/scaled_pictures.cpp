// Form pictures resized for the screen's DPI.
#include "screen/scaled_pictures.h"

#include "platform/bitmap_scale.h"
#include "platform/embedded_assets.h"
#include "platform/picture.h"

namespace {

// The double-size picture, else the 96-DPI one; false for a program built without them.
bool DecodeLargestFormPicture(const std::string& name, platform::Bitmap& picture) {
  return platform::DecodePicture(platform::EmbeddedAsset(DoubleSizeName(name).c_str()), picture) ||
         platform::DecodePicture(platform::EmbeddedAsset(name.c_str()), picture);
}

bool WholeMultiple(int length, int of) { return of > 0 && length >= of && length % of == 0; }

}  // namespace

std::string DoubleSizeName(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name + "_2x";
  return name.substr(0, dot) + "_2x" + name.substr(dot);
}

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
  if (WholeMultiple(width, source.width()) && WholeMultiple(height, source.height())) {
    return std::make_shared<const platform::Bitmap>(std::move(source));
  }
  return std::make_shared<const platform::Bitmap>(platform::ScaleKeyedPicture(source, width, height, key));
}
