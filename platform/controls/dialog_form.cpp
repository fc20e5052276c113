// The dialog's own behaviour, shared by both backends: controls in tab order, showing,
// modal showing, the close sequence, and routing the mouse to the painted controls.
#include "platform/backend_dialogs.h"
#include "platform/controls/dialog_form.h"

#include "platform/forms/message_box.h"
#include "platform/text/text.h"

namespace platform {

// The peer is made before any control exists, because Add reports each new control to it.
DialogForm::DialogForm(const DialogStyle& style) : style_(style), dpi_(PrimaryMonitorDpi()) {
  peer_ = CreateDialogPeer(*this, style_);
}

DialogForm::~DialogForm() {
  // The native window goes first: it refers to the controls.
  peer_.reset();
}

// The form owns the control, and the returned pointer is good for as long as the form lives. The
// order of the calls matters: it is the tab order, and GraphicControlAt takes a later control to
// lie above an earlier one.
template <typename T, typename... Args>
T* DialogForm::Add(Args&&... args) {
  auto control = std::make_unique<T>(*this, std::forward<Args>(args)...);
  T* raw = control.get();
  controls_.push_back(std::move(control));
  peer_->ControlAdded(*raw);
  return raw;
}

Button* DialogForm::AddButton(const Rect& bounds, const std::u16string& caption) {
  return Add<Button>(bounds, caption);
}
CheckBox* DialogForm::AddCheckBox(const Rect& bounds, const std::u16string& caption) {
  return Add<CheckBox>(bounds, caption);
}
RadioGroup* DialogForm::AddRadioGroup(const Rect& bounds, const std::u16string& caption,
                                      std::vector<std::u16string> items) {
  return Add<RadioGroup>(bounds, caption, std::move(items));
}
TrackBar* DialogForm::AddTrackBar(const Rect& bounds, int minimum, int maximum, int position) {
  return Add<TrackBar>(bounds, minimum, maximum, position);
}
ListBox* DialogForm::AddListBox(const Rect& bounds) { return Add<ListBox>(bounds); }
Label* DialogForm::AddLabel(const Rect& bounds, const std::u16string& caption) { return Add<Label>(bounds, caption); }
Picture* DialogForm::AddPicture(const Rect& bounds, Picture::Mode mode) { return Add<Picture>(bounds, mode); }

// visible_ is set before OnShow runs, so a handler that calls Show again returns at once.
void DialogForm::Show() {
  if (visible_) return;
  visible_ = true;
  closed_ = false;
  peer_->SetVisible(true);
  if (OnShow) OnShow();
}

// Returns only when the dialog has closed. Close merely raises modalCloseRequested_; once
// RunModalLoop returns, OnCloseQuery may refuse, and then the flag is cleared so that the next
// round waits for a new request. OnClose runs while the dialog is still visible and its owner
// still disabled.
void DialogForm::ShowModal() {
  if (visible_) return;  // a dialog already on screen cannot become modal
  modal_ = true;
  modalCloseRequested_ = false;
  if (style_.owner) style_.owner->peer_->SetEnabled(false);
  try {
    Show();
    for (;;) {
      peer_->RunModalLoop(modalCloseRequested_);
      bool canClose = true;
      if (OnCloseQuery) OnCloseQuery(canClose);
      if (canClose) break;
      modalCloseRequested_ = false;
    }
    if (OnClose) OnClose();
  } catch (...) {
    // Without this, an exception from a handler would leave the owner disabled for good.
    EndModal();
    throw;
  }
  EndModal();
}

void DialogForm::EndModal() {
  // The owner takes input again before this window hides, so it becomes the active one.
  if (style_.owner) style_.owner->peer_->SetEnabled(true);
  visible_ = false;
  closed_ = true;
  modal_ = false;
  modalCloseRequested_ = false;
  peer_->SetVisible(false);
}

// For a modal dialog this returns before anything has closed, so a handler's code after the call
// still runs with the dialog open. Otherwise the whole close sequence runs here, and the main form
// also ends the main loop with exit code 0.
void DialogForm::Close() {
  if (modal_) {
    modalCloseRequested_ = true;  // the modal loop runs the close sequence
    return;
  }
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(canClose);
  if (!canClose) return;
  if (OnClose) OnClose();
  visible_ = false;
  closed_ = true;
  peer_->SetVisible(false);
  if (mainForm_) peer_->QuitMainLoop(0);
}

// Holds back only closing by the user, through UserClose; the program's own call to Close does not
// look at it.
void DialogForm::SetCloseCommandEnabled(bool enabled) {
  if (enabled == closeEnabled_) return;
  closeEnabled_ = enabled;
  peer_->SetCloseCommandEnabled(enabled);
}

void DialogForm::UserClose() {
  // A greyed close command cannot close the dialog, whatever way it is asked for.
  if (!closeEnabled_ || !visible_) return;
  Guarded([this] { Close(); });
}

// A focused button takes Enter ahead of the default button; any other focus, or none, leaves it to
// the default button.
void DialogForm::UserEnter(WindowControl* focused) {
  if (!visible_) return;
  if (focused && focused->Kind() == ControlKind::Button) {
    static_cast<Button*>(focused)->UserClick();
  } else if (defaultButton_) {
    defaultButton_->UserClick();
  }
}

void DialogForm::UserEscape() { UserClose(); }

// Searches from the last control added, so that the topmost of overlapping controls wins. Controls
// that are not graphic are passed over.
WindowControl* DialogForm::GraphicControlAt(int x, int y) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    WindowControl* control = it->get();
    if (control->IsGraphic() && control->Visible() && control->Bounds().contains(x, y)) return control;
  }
  return nullptr;
}

// A label gets the position relative to its own corner: with the label at (40, 10), the point (45,
// 12) arrives as (5, 2). The form's own handler runs only where no graphic control lies, so a
// picture takes the move without passing it on.
void DialogForm::UserMouseMove(int x, int y) {
  Guarded([&] {
    WindowControl* control = GraphicControlAt(x, y);
    if (!control) {
      if (OnMouseMove) OnMouseMove(x, y);
    } else if (control->Kind() == ControlKind::Label) {
      Label* label = static_cast<Label*>(control);
      if (label->OnMouseMove) label->OnMouseMove(x - label->Bounds().left, y - label->Bounds().top);
    }
  });
}

void DialogForm::UserClick(int x, int y) {
  Guarded([&] {
    WindowControl* control = GraphicControlAt(x, y);
    if (control && control->Kind() == ControlKind::Label) {
      Label* label = static_cast<Label*>(control);
      if (label->OnClick) label->OnClick();
    }
  });
}

// Stops a handler's exception here and shows it as an error box, so that it does not travel on
// into the code that reported the user's action. Exceptions of types other than these two pass
// through.
void DialogForm::Guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const HandlerError& error) {
    ShowErrorBox(error.message());
  } catch (const std::exception& error) {
    ShowErrorBox(FromUtf8(error.what()));
  }
}

void DialogForm::NotifyChanged(WindowControl& control, ControlChange what) { peer_->ControlChanged(control, what); }

}  // namespace platform
