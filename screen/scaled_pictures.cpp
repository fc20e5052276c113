// Form pictures resized for the screen's DPI.
#include "screen/scaled_pictures.h"

#include "platform/bitmap_scale.h"
#include "platform/embedded_assets.h"
#include "platform/picture.h"

std::string DoubleSizeName(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name + "_2x";
  return name.substr(0, dot) + "_2x" + name.substr(dot);
}

std::shared_ptr<const platform::Bitmap> ScaledFormPicture(const std::string& name, int width, int height,
                                                          platform::Color key, platform::Color fallback) {
  platform::Bitmap source;
  if (!platform::DecodePicture(platform::EmbeddedAsset(DoubleSizeName(name).c_str()), source) &&
      !platform::DecodePicture(platform::EmbeddedAsset(name.c_str()), source)) {
    return std::make_shared<const platform::Bitmap>(width, height, fallback);
  }
  return std::make_shared<const platform::Bitmap>(platform::ScaleKeyedPicture(source, width, height, key));
}
