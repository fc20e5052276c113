// The preview window and the end of the preview process when its host window is gone.
#include "app/preview_form.h"

#include "platform/pictures/bitmap_scale.h"
#include "platform/system/system.h"

namespace {
platform::FormStyle PreviewStyle(uintptr_t parent) {
  platform::FormStyle style;
  style.className = u"TPrvForm";
  style.borderless = true;
  style.parent = parent;
  return style;
}
}  // namespace

TPrvForm::TPrvForm(uintptr_t previewParent) : platform::Form(PreviewStyle(previewParent)), previewParent_(previewParent) {
  SetBackgroundColor(platform::clBtnFace);
  Image1 = AddPicture();
  Image1->SetStretch(true);
  Image1->SetBounds(platform::Rect{0, 0, 370, 282});
  still_ = platform::LoadFormPicturePair("preview.jpg");
  Image1->SetPicture(still_.picture);
  OnResize = [this](int width, int height) { FormResize(width, height); };
  SetBounds(platform::Rect{0, 0, 370, 277});

  parentWatch_ = AddTimer();
  parentWatch_->SetInterval(500);
  parentWatch_->OnTimer = [this] { ParentWatchTimer(); };
  parentWatch_->SetEnabled(true);
}

// The still is made for the window's size, area-averaged from its double-size version
// (the host's preview window is seldom 370 x 277, and larger above 96 DPI), so it is
// drawn smoothly instead of being picked pixel by pixel from the design-size picture.
void TPrvForm::FormResize(int width, int height) {
  Image1->SetWidth(width);
  Image1->SetHeight(height);
  if (auto sized = platform::PictureAtSize(still_.picture, still_.doubleSize, width, height)) Image1->SetPicture(sized);
}

void TPrvForm::ParentWatchTimer() {
  if (!platform::WindowExists(previewParent_)) Close();
}
