// The preview window and the end of the preview process when its host window is gone.
#include "app/preview_form.h"

#include "platform/embedded_assets.h"
#include "platform/picture.h"
#include "platform/system.h"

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
  platform::Bitmap still;
  if (platform::DecodePicture(platform::EmbeddedAsset("preview.jpg"), still))
    Image1->SetPicture(std::make_shared<const platform::Bitmap>(std::move(still)));
  OnResize = [this](int width, int height) { FormResize(width, height); };
  SetBounds(platform::Rect{0, 0, 370, 277});

  parentWatch_ = AddTimer();
  parentWatch_->SetInterval(500);
  parentWatch_->OnTimer = [this] { ParentWatchTimer(); };
  parentWatch_->SetEnabled(true);
}

void TPrvForm::FormResize(int width, int height) {
  Image1->SetWidth(width);
  Image1->SetHeight(height);
}

void TPrvForm::ParentWatchTimer() {
  if (!platform::WindowExists(previewParent_)) Close();
}
