// Form pictures and their double-size twins, as built into the program.
#include "platform/forms/form_pictures.h"

#include "platform/forms/embedded_assets.h"
#include "platform/pictures/picture.h"

namespace platform {
namespace {

std::shared_ptr<const Bitmap> DecodeFormPicture(const std::string& name) {
  Bitmap picture;
  // A failed decode becomes null, so callers must test the pointer before using the picture.
  if (!DecodePicture(EmbeddedAsset(name.c_str()), picture)) return nullptr;
  return std::make_shared<const Bitmap>(std::move(picture));
}

}  // namespace

std::string DoubleSizeName(const std::string& name) {
  // The last dot counts, so "a.b.png" becomes "a.b_2x.png"; a name without a dot gets the suffix
  // at its end.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name + "_2x";
  return name.substr(0, dot) + "_2x" + name.substr(dot);
}

bool DecodeLargestFormPicture(const std::string& name, Bitmap& picture) {
  // The plain picture is decoded only if the twin fails.
  return DecodePicture(EmbeddedAsset(DoubleSizeName(name).c_str()), picture) ||
         DecodePicture(EmbeddedAsset(name.c_str()), picture);
}

FormPicturePair LoadFormPicturePair(const std::string& name) {
  // Each half is decoded independently, so one can be null without the other, and every call
  // decodes afresh.
  return FormPicturePair{DecodeFormPicture(name), DecodeFormPicture(DoubleSizeName(name))};
}

}  // namespace platform
