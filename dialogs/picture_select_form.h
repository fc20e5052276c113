// The picture list dialog "背景画の選択": the user's own background pictures, full paths in
// a list, added through the picture file-open dialog and removed one by one, with a
// preview of the selected file. The settings dialog fills the list when it is shown and
// shows this dialog modally; each close writes the whole list to "Settei.ini".
#pragma once

#include "platform/controls/dialog_form.h"

class TSetteiForm;

class TPictureSelectForm {
 public:
  explicit TPictureSelectForm(TSetteiForm& setteiForm);
  TPictureSelectForm(const TPictureSelectForm&) = delete;
  TPictureSelectForm& operator=(const TPictureSelectForm&) = delete;

  platform::DialogForm Form;

  // Controls in tab order, then those that take no focus.
  platform::Button* BtnSansho;
  platform::ListBox* ListBox1;
  platform::Button* BtnDel;
  platform::Label* Label1;
  platform::Picture* Image1;

  void FormShow();
  void BtnSanshoClick();
  void ListBox1Click();
  void BtnDelClick();
  void FormClose();

 private:
  platform::Size PreviewFit() const;

  TSetteiForm& setteiForm_;  // whose UserDataFolder the list is saved in
};
