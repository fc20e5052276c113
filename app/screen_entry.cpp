// The screen and the preview as programs of their own (see screen_entry.h).
#include "app/screen_entry.h"

#include "app/launch_request.h"
#include "app/preview_form.h"
#include "platform/forms/application.h"
#include "screen/screen_form.h"

namespace {
const char16_t kProgramTitle[] = u"ぽむらんセーバー";
}  // namespace

int RunScreen() {
  platform::SetApplicationTitle(kProgramTitle);
  // The screen takes no text: every key ends it.
  platform::TurnOffInputMethod();
  TPomuranScrForm screen;
  screen.Show();
  return platform::RunMessageLoop();
}

int RunPreview(uintptr_t parent, platform::Size hostSize) {
  platform::SetApplicationTitle(kProgramTitle);
  platform::HideApplicationWindow();
  TPrvForm preview(parent);
  // Without a window there is nothing to draw into and nothing would ever end the process.
  if (!preview.NativeHandle()) return LaunchRequest::kPreviewHostGone;
  preview.SetBounds(platform::Rect{0, 0, hostSize.width, hostSize.height});
  preview.Show();
  return platform::RunMessageLoop();
}
