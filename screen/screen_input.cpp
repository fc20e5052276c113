// Input and exit: any key, any mouse button or touch, or a mouse movement away from the
// first reported position ends the screen, wherever on it the pointer is (the form sees
// every mouse event first, see CreateDesignControls); the cursor comes back and the music
// stops on the way out; the system's request to start another screen saver is refused.
#include "platform/forms/application.h"
#include "platform/backend.h"
#include "screen/screen_form.h"

namespace {
constexpr unsigned kScScreenSave = 0xF140;
}  // namespace

void TPomuranScrForm::FormShow() {
  platform::HideApplicationWindow();
  platform::DesktopServices().ShowCursor(false);
  cursorHidden_ = true;
  SetImeEnabled(false);
  if (covers_) covers_->Show();
}

void TPomuranScrForm::EndScreen() {
  closing_ = true;
  Close();
}

void TPomuranScrForm::FormKeyDown(unsigned, unsigned) { EndScreen(); }

void TPomuranScrForm::FormMouseDown(platform::MouseButton, int, int) { EndScreen(); }

void TPomuranScrForm::FormMouseMove(int x, int y) {
  if (mouseX0_ == -1 && mouseY0_ == -1) {
    mouseX0_ = x;
    mouseY0_ = y;
    return;
  }
  if (x != mouseX0_ || y != mouseY0_) EndScreen();
}

bool TPomuranScrForm::WMSysCommand(unsigned command) { return command == kScScreenSave; }

void TPomuranScrForm::FormClose() {
  if (cursorHidden_) {
    platform::DesktopServices().ShowCursor(true);
    cursorHidden_ = false;
  }
  if (covers_) covers_->Close();
  if (sound_effects_) sound_effects_->StopMusic();
  // The screen ends: a background still being decoded is no longer wanted.
  if (backgrounds_) backgrounds_->Cancel();
  PictureTimer->SetEnabled(false);
}

void TPomuranScrForm::FormDestroy() {
  backgrounds_.reset();  // a picture still being decoded is cancelled
  if (sound_effects_) sound_effects_->ReleaseEffects();
}

void TPomuranScrForm::MusicTimerTimer() {
  if (sound_effects_) sound_effects_->MusicTick();
}
