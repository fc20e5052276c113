// A dialog window: a fixed-size frame with a caption, the system menu and a minimise box,
// centred on the desktop, holding window controls and painting its labels and pictures.
// The same class runs on both backends; the backend's DialogPeer does the window work.
//
// Closing follows the component library the dialogs were designed with: OnCloseQuery may
// refuse, then OnClose runs, then the window hides. An error raised by OnClose keeps a
// modeless dialog open (it is shown to the user); a modal dialog closes all the same and
// the error goes on to the code that showed it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/dpi_scale.h"
#include "platform/controls/window_controls.h"

namespace platform {

struct DialogStyle {
  std::u16string caption;
  int clientWidth = 0, clientHeight = 0;
  Color color = clBtnFace;
  // The colour is the system's button face, whatever the user set it to, and follows a
  // change while the dialog is open (`color` is what the headless backend shows).
  bool systemButtonFace = false;
  Font font;                     // the controls' default font
  class DialogForm* owner = nullptr;  // stays in front of this dialog
  bool taskbarButton = false;    // the main dialog of a program shows one
};

// The backend's side of one dialog.
class DialogPeer {
 public:
  virtual ~DialogPeer() = default;
  virtual void ControlAdded(WindowControl& control) = 0;           // make its native part
  virtual void ControlChanged(WindowControl& control, ControlChange what) = 0;
  virtual void SetVisible(bool visible) = 0;                      // show or hide the window
  virtual void SetEnabled(bool enabled) = 0;                      // input on or off (modal owner)
  virtual void SetCloseCommandEnabled(bool enabled) = 0;          // the system menu's close
  // Runs the user's input until `closeRequested` becomes true (a modal dialog's loop).
  virtual void RunModalLoop(const bool& closeRequested) = 0;
  virtual void QuitMainLoop(int exitCode) = 0;                    // the main dialog closed
};

// Made by the backend for each dialog: CreateDialogPeer (platform/backend_dialogs.h).

class DialogForm {
 public:
  explicit DialogForm(const DialogStyle& style);
  virtual ~DialogForm();
  DialogForm(const DialogForm&) = delete;
  DialogForm& operator=(const DialogForm&) = delete;

  const DialogStyle& Style() const { return style_; }
  const std::u16string& Caption() const { return style_.caption; }

  // The controls' bounds, fonts and the client size are kept as designed, at 96 DPI. The
  // window is laid out at the DPI of its monitor: the primary's when it opens, then that of
  // the monitor it is moved to (the backend calls SetDpi and lays the window out again).
  int Dpi() const { return dpi_; }
  void SetDpi(int dpi) { dpi_ = dpi > 0 ? dpi : kDesignDpi; }
  // The laid-out places (dialog_layout.cpp): the design scaled, and a control whose caption
  // does not fit it in its scaled font grown to the right and downwards until it does (an
  // auto-sized label takes its caption's size in that font). The client area is the scaled
  // design's, grown so that every grown control keeps a margin inside it.
  Size ScaledClientSize() const;
  Rect ScaledBounds(const WindowControl& control) const;
  Rect ScaledItemBounds(const RadioGroup& group, int index) const;
  Font ScaledFont(const WindowControl& control) const { return ScaleFont(control.GetFont(), dpi_); }
  int Scaled(int length) const { return ScaleLength(length, dpi_); }
  int Unscaled(int length) const { return UnscaleLength(length, dpi_); }

  // Controls, added in tab order; the dialog owns them.
  Button* AddButton(const Rect& bounds, const std::u16string& caption);
  CheckBox* AddCheckBox(const Rect& bounds, const std::u16string& caption);
  RadioGroup* AddRadioGroup(const Rect& bounds, const std::u16string& caption, std::vector<std::u16string> items);
  TrackBar* AddTrackBar(const Rect& bounds, int minimum, int maximum, int position);
  ListBox* AddListBox(const Rect& bounds);
  Label* AddLabel(const Rect& bounds, const std::u16string& caption);
  Picture* AddPicture(const Rect& bounds, Picture::Mode mode);
  const std::vector<std::unique_ptr<WindowControl>>& Controls() const { return controls_; }

  // The main dialog's close ends the program's dialog loop.
  void SetMainForm(bool main) { mainForm_ = main; }
  bool IsMainForm() const { return mainForm_; }

  // Shows the window (if hidden) and runs OnShow.
  void Show();
  bool Visible() const { return visible_; }
  // Shows the dialog in front of the others, which take no input until it closes.
  // OnShow runs each time. An error of OnClose comes out of here after the dialog hid.
  void ShowModal();
  bool IsModal() const { return modal_; }
  // Closes as the user's close would: OnCloseQuery, OnClose, hide; the main form also
  // ends the loop. Errors go to the caller.
  void Close();
  bool Closed() const { return closed_; }

  // The system menu's close command (and the title bar's close box).
  void SetCloseCommandEnabled(bool enabled);
  bool CloseCommandEnabled() const { return closeEnabled_; }

  std::function<void()> OnShow;
  std::function<void(bool& canClose)> OnCloseQuery;
  std::function<void()> OnClose;
  std::function<void(int x, int y)> OnMouseMove;  // over the bare surface

  // The button Enter presses when no button has the focus; none by default.
  void SetDefaultButton(Button* button) { defaultButton_ = button; }
  Button* DefaultButton() const { return defaultButton_; }

  // The user's input, from the backend or a test. Errors are shown, not thrown.
  void UserClose();                 // close box, Alt+F4, system menu
  // Enter: presses the focused button, or the default button when the focus is on another
  // kind of control (or nowhere).
  void UserEnter(WindowControl* focused);
  // Escape: the dialog's cancel action, which for these dialogs is the close box's (they
  // have no Cancel button); nothing while the close command is greyed.
  void UserEscape();
  void UserMouseMove(int x, int y);
  void UserClick(int x, int y);     // left button released over the dialog's surface
  // The topmost visible label or picture under the point, or null for the bare surface.
  WindowControl* GraphicControlAt(int x, int y) const;

  // Runs `action`; an error it raises is shown in the standard error box.
  void Guarded(const std::function<void()>& action);

  DialogPeer& Peer() { return *peer_; }
  void NotifyChanged(WindowControl& control, ControlChange what);

 private:
  template <typename T, typename... Args>
  T* Add(Args&&... args);
  void EndModal();

  DialogStyle style_;
  int dpi_ = kDesignDpi;
  std::unique_ptr<DialogPeer> peer_;
  std::vector<std::unique_ptr<WindowControl>> controls_;
  bool mainForm_ = false, visible_ = false, closed_ = false;
  bool modal_ = false, modalCloseRequested_ = false;
  bool closeEnabled_ = true;
  Button* defaultButton_ = nullptr;
};

}  // namespace platform
