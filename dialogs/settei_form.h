// The settings dialog "ぽむらんセーバーの設定": every option the screen reads at its start,
// the editing of the added idioms in the text editor (Notepad on Windows), the help text
// and the maker's web page.
//
// Most options are written to "Settei.ini" the moment the user changes them; the falling
// speed, "no background", the priority and the export choice are written when the dialog
// closes. Loading a stored value into a check box or the radio group runs its click
// handler like a click by the user, so loading rewrites those keys and may open the
// picture list dialog or a chooser while the dialog is being shown.
#pragma once
#include <memory>
#include <string>

#include "platform/controls/dialog_form.h"
#include "platform/system/file_watch.h"
#include "store/settings_file.h"

class TPictureSelectForm;

class TSetteiForm {
 public:
  TSetteiForm();
  TSetteiForm(const TSetteiForm&) = delete;
  TSetteiForm& operator=(const TSetteiForm&) = delete;

  platform::DialogForm Form;

  // Controls in tab order, then those that take no focus.
  platform::Button* BtnTuika;
  platform::CheckBox* CheckBoxSound;
  platform::CheckBox* CheckBoxImiHyoji;
  platform::Button* BtnHaikei;
  platform::Button* BtnSingle;
  platform::Button* BtnRandom;
  platform::Button* BtnFont;
  platform::CheckBox* CheckBoxHaikei;
  platform::RadioGroup* RadioGroupBGM;
  platform::Button* BtnHelp;
  platform::CheckBox* CheckBoxYusen;
  platform::TrackBar* TrackBar1;
  platform::CheckBox* CheckBoxMarupoko;
  platform::CheckBox* CheckBoxNoHaikei;
  platform::Label* LblMusicName;
  platform::Label* LblRandomFolda;
  platform::Label* LblKakunin;
  platform::Label* LblFontName;
  platform::Label* Label1;
  platform::Label* Label2;
  platform::Label* Label3;
  platform::Picture* Image1;
  platform::Label* LblURL;
  // The font dialog's font: its initial font, then the last one chosen.
  platform::Font FontDialog1;

  std::u16string ExeFolder;       // with a trailing backslash
  std::u16string UserDataFolder;  // without one
  // The picture list dialog; it exists as long as this dialog does.
  TPictureSelectForm* PictureSelectForm = nullptr;

  void FormCreate();
  void FormShow();
  void FormCloseQuery(bool& canClose);
  void FormClose();
  void FormMouseMove(int x, int y);
  void CheckBoxImiHyojiClick();
  void CheckBoxSoundClick();
  void CheckBoxNoHaikeiClick();
  void CheckBoxHaikeiClick();
  void BtnHaikeiClick();
  void RadioGroupBGMClick();
  void BtnSingleClick();
  void BtnRandomClick();
  void BtnFontClick();
  void BtnHelpClick();
  void LblURLClick();
  void LblURLMouseMove(int x, int y);
  void BtnTuikaClick();
  // The added-idiom file was edited: the priority and export boxes follow its idiom count.
  void AddedIdiomsChanged();
  void CheckBoxYusenClick();

 private:
  store::SettingsFile Settings() const { return store::SettingsFile(UserDataFolder); }
  void EnsureFolder() const;
  // Runs the song chooser; on OK stores the song and plays it alone. False on cancel.
  bool ChooseSong();
  // Runs the folder chooser and the MIDI check; on success stores the folder for random
  // songs. `noSongMessage` is shown when the folder holds no MIDI song.
  void ChooseRandomFolder(const std::u16string& noSongMessage);
  // Editor runs may nest (the dialog stays usable); the close command comes back when the
  // last one has ended.
  int notepadRuns_ = 0;
  // Watches the added-idiom file once an editor was opened on it, where the system's editor
  // may save after its launcher has ended.
  std::unique_ptr<platform::FileWatch> addedIdiomWatch_;
};
