// Dialogs of the headless backend: no window; the control state lives in the portable
// controls, where tests read it. Modal showings and the main loop run the user's actions
// the test queued (platform/headless/dialog_fakes.h), then close the dialog as the user
// would with the close box.
#include "platform/backend_dialogs.h"
#include "platform/controls/dialog_form.h"
#include "platform/headless/dialog_fakes.h"
#include "platform/headless/recorder.h"

namespace platform {
namespace headless {

DialogFakes& Fakes() {
  static DialogFakes fakes;
  return fakes;
}

void ResetDialogFakes() { Fakes() = DialogFakes(); }

namespace {

class HeadlessDialogPeer : public DialogPeer {
 public:
  explicit HeadlessDialogPeer(DialogForm& form) : form_(form) {}

  void ControlAdded(WindowControl&) override {}
  void ControlChanged(WindowControl&, ControlChange) override {}
  void SetVisible(bool) override {}
  void SetEnabled(bool) override {}
  void SetCloseCommandEnabled(bool) override {}

  void RunModalLoop(const bool& closeRequested) override {
    Recorded().calls.push_back(u"ShowModal " + form_.Caption());
    auto& actions = Fakes().modalActions;
    if (!actions.empty()) {
      auto action = std::move(actions.front());
      actions.pop_front();
      action(form_);
    }
    if (!closeRequested) form_.Close();  // the user's close box
  }

  void QuitMainLoop(int exitCode) override {
    quit_ = true;
    exitCode_ = exitCode;
  }

  bool quit_ = false;
  int exitCode_ = 0;

 private:
  DialogForm& form_;
};

}  // namespace
}  // namespace headless

std::unique_ptr<DialogPeer> CreateDialogPeer(DialogForm& form, const DialogStyle&) {
  return std::make_unique<headless::HeadlessDialogPeer>(form);
}

int RunDialogLoop(DialogForm& mainForm) {
  auto& peer = static_cast<headless::HeadlessDialogPeer&>(mainForm.Peer());
  mainForm.SetMainForm(true);
  peer.quit_ = false;
  if (!mainForm.Visible()) mainForm.Guarded([&] { mainForm.Show(); });
  auto& actions = headless::Fakes().mainLoopActions;
  while (!actions.empty() && !peer.quit_) {
    auto action = std::move(actions.front());
    actions.pop_front();
    action(mainForm);
  }
  if (!peer.quit_) mainForm.UserClose();
  return peer.exitCode_;
}

}  // namespace platform
