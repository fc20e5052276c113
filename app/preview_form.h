// The preview: a borderless child of the host's preview window showing one still
// picture of the running screen, scaled to fill the window.
#pragma once
#include <cstdint>

#include "platform/forms/form.h"
#include "platform/forms/form_pictures.h"

class TPrvForm : public platform::Form {
 public:
  explicit TPrvForm(uintptr_t previewParent);

  void FormResize(int width, int height);

  platform::PictureControl* Image1 = nullptr;

 private:
  // The host's window going away ends the preview (checked twice a second).
  void ParentWatchTimer();

  uintptr_t previewParent_;
  platform::FormPicturePair still_;  // the still at its design size and at twice it
  platform::Timer* parentWatch_ = nullptr;
};
