// The form pictures built into the program (assets/forms), some of which come with a twin
// at twice their size for screens above 96 DPI ("banner_2x.png" beside "banner.png"): how
// the twin is named and found, and a picture drawn at any size from the pair.
#pragma once
#include <memory>
#include <string>

#include "platform/pictures/bitmap.h"

namespace platform {

// "ball0.png" -> "ball0_2x.png".
std::string DoubleSizeName(const std::string& name);

// The double-size picture, else the picture itself; false for a program built without them.
bool DecodeLargestFormPicture(const std::string& name, Bitmap& picture);

// A form picture and its double-size twin; either is null when the program lacks it.
struct FormPicturePair {
  std::shared_ptr<const Bitmap> picture, doubleSize;
};
FormPicturePair LoadFormPicturePair(const std::string& name);

}  // namespace platform
