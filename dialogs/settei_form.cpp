// The settings dialog: its design (places, captions, colours, tab order) and its handlers.
#include "dialogs/settei_form.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "dialogs/picture_select_form.h"
#include "dialogs/settei_support.h"
#include "platform/system/paths.h"
#include "platform/forms/application.h"
#include "platform/backend.h"
#include "platform/backend_dialogs.h"
#include "platform/system/files.h"
#include "platform/forms/form_pictures.h"
#include "platform/forms/message_box.h"
#include "platform/pictures/picture.h"
#include "platform/system/process.h"
#include "store/added_idioms.h"
#include "store/folders.h"

using namespace platform;
namespace keys = store::settings;

namespace {

// Builds the dialog's controls in code, then moves values between them and the settings file. The
// constructor sets the design state before it attaches any handler, and FormShow later loads the
// stored values through those live handlers. Click handlers for sound, meaning display, music,
// pictures and font store their choice at once, while FormClose gathers the remaining values into
// one save. The music flags, the idiom count and the enabled state of the boxes depend on each
// other, so the order of the calls matters throughout.
const char16_t kGothic[] = u"ＭＳ Ｐゴシック";
const char16_t kMincho[] = u"ＭＳ Ｐ明朝";
// Names the same typeface the constructor gives LblFontName, so caption and lettering agree while
// no font is stored.
const char16_t kFontLabelDefault[] = u"設定書体: ＭＳ Ｐ明朝";
const char16_t kSongPrefix[] = u"指定曲: ";
const char16_t kFolderPrefix[] = u"指定フォルダ: ";
const char16_t kFolderPrompt[] = u"midiファイルが存在するフォルダかドライブを選んでください。";
// Shown when selecting the radio item opened the folder chooser, so it also tells the user which
// button to press next. The button's own message below leaves that hint out.
const char16_t kNoSongFromRadio[] =
    u"選択したフォルダには\rmidiファイルがありません。\r「ランダムBGMの設定」ボタンを押して\r他のフォルダを選んでください。";
const char16_t kNoSongFromButton[] = u"選択したフォルダには\rmidiファイルがありません。\r他のフォルダを選んでください。";
const char16_t kExportQuestion[] =
    u"「まるぽこセーバー」へも四文字言葉を追加しますか？\r「まるぽこセーバー」へ以前に追加された言葉は破棄されます。";

DialogStyle SetteiStyle() {
  DialogStyle style;
  style.caption = u"ぽむらんセーバーの設定";
  style.clientWidth = 498;
  style.clientHeight = 437;
  style.color = clWhite;
  style.font = Font{kGothic, 12, 0, clBlack};
  style.taskbarButton = true;
  return style;
}

Font MakeFont(const char16_t* name, int height, uint8_t style, Color color) { return Font{name, height, style, color}; }

// Hands the control back with its own type, so creation and styling fit in one assignment. The
// background colour is passed on even when `transparent` is true.
template <typename T>
T* Styled(T* control, int height, uint8_t style, Color color, Color background, bool transparent = false) {
  control->SetFont(MakeFont(kGothic, height, style, color));
  control->SetBackground(transparent, background);
  return control;
}

// The web page address of this build, without the blank the label shows after it.
std::u16string WebPage() {
  // The copy widens one char at a time without decoding, which is right only for an address in
  // plain ASCII.
  std::string address = POMU_WEB_PAGE;
  return std::u16string(address.begin(), address.end());
}

}  // namespace

// Keep the order of the Add calls: it matches the tab order in which the header lists the
// controls.
TSetteiForm::TSetteiForm() : Form(SetteiStyle()) {
  BtnTuika = Styled(Form.AddButton({257, 133, 148, 38}, u"四文字言葉の追加"), 16, kBold, clBlue, clWhite);
  CheckBoxSound = Styled(Form.AddCheckBox({15, 52, 215, 23}, u"サウンドを鳴らす"), 16, kBold, clGreen, clSilver);
  CheckBoxImiHyoji =
      Styled(Form.AddCheckBox({15, 15, 215, 23}, u"最初から「意味」を表示する"), 16, kBold, clGreen, clSilver);
  BtnHaikei = Styled(Form.AddButton({342, 81, 148, 38}, u"背景画の選択"), 16, kBold, clBlue, clWhite);
  BtnSingle = Styled(Form.AddButton({81, 162, 149, 38}, u"曲の選択"), 16, kBold, clBlue, clWhite);
  BtnRandom = Styled(Form.AddButton({81, 251, 149, 38}, u"ランダムBGMの設定"), 13, kBold, clBlue, clWhite);
  BtnFont = Styled(Form.AddButton({257, 249, 148, 38}, u"書体の変更"), 16, kBold, clBlue, clWhite);
  CheckBoxHaikei = Styled(Form.AddCheckBox({257, 52, 215, 23}, u"別の背景画を追加する"), 16, kBold, clGreen, clSilver);
  RadioGroupBGM = Styled(Form.AddRadioGroup({15, 81, 215, 75}, u"ＢＧＭの設定",
                                            {u"指定した曲をＢＧＭにする", u"ランダムにＢＧＭを流す", u"ＢＧＭを流さない"}),
                         16, kBold, clGreen, clSilver);
  BtnHelp = Styled(Form.AddButton({257, 329, 148, 38}, u"ヘルプを見る"), 16, kBold, clBlue, clWhite);
  CheckBoxYusen =
      Styled(Form.AddCheckBox({266, 177, 215, 23}, u"追加した言葉を優先して表示する"), 13, kBold, clGreen, clSilver);
  // The range and the starting position come from the setting's own limits and default, so the bar
  // stands at the default speed when no settings file exists.
  TrackBar1 = Form.AddTrackBar({22, 385, 200, 40}, keys::kBallSpeedMin, keys::kBallSpeedMax,
                               keys::kBallSpeed.defaultValue);
  CheckBoxMarupoko =
      Styled(Form.AddCheckBox({266, 206, 215, 23}, u"「まるぽこセーバー」でも使う"), 13, kBold, clGreen, clSilver);
  CheckBoxNoHaikei = Styled(Form.AddCheckBox({257, 15, 215, 23}, u"背景を表示しない"), 16, kBold, clGreen, clSilver);

  LblMusicName = Styled(Form.AddLabel({15, 203, 215, 42}, u"指定曲:"), 13, 0, clLime, clTeal);
  LblMusicName->SetWordWrap(true);
  LblRandomFolda = Styled(Form.AddLabel({15, 292, 215, 53}, u"指定フォルダ:"), 13, 0, clLime, clTeal);
  LblRandomFolda->SetWordWrap(true);
  // Lies over the folder label's area and stays hidden except while ChooseRandomFolder runs.
  LblKakunin = Styled(Form.AddLabel({10, 295, 213, 21}, u"midiファイルの確認中..."), 21, kBold, clYellow, clRed);
  LblKakunin->SetVisible(false);
  // Zero width and height are placeholders here: the automatic size set below fits the label to
  // its caption, which changes with the chosen font.
  LblFontName = Form.AddLabel({266, 293, 0, 0}, u"設定書体: ");
  LblFontName->SetFont(MakeFont(kMincho, 16, kBold, clLime));
  LblFontName->SetBackground(false, clTeal);
  LblFontName->SetAutoSize(true);
  Label1 = Styled(Form.AddLabel({15, 356, 0, 0}, u"ボールの落下速度"), 16, kBold, clBlack, clWhite, true);
  Label1->SetAutoSize(true);
  Label2 = Styled(Form.AddLabel({22, 370, 0, 0}, u"速い"), 13, kBold, clRed, clWhite, true);
  Label2->SetAutoSize(true);
  Label3 = Styled(Form.AddLabel({199, 370, 0, 0}, u"遅い"), 13, kBold, clRed, clWhite, true);
  Label3->SetAutoSize(true);
  Image1 = Form.AddPicture({239, 373, 251, 37}, Picture::Mode::Stretch);
  // The banner is made at the box's size and at twice it, so it is drawn sharp at any DPI.
  const FormPicturePair banner = LoadFormPicturePair("banner.png");
  if (banner.picture) Image1->SetPicture(banner.picture, banner.doubleSize);
  LblURL = Styled(Form.AddLabel({239, 416, 252, 13}, WebPage() + u" "), 13, kBold | kItalic, clGreen, clWhite, true);

  FontDialog1 = MakeFont(kGothic, 13, 0, clBlack);

  // Both music buttons start disabled to match item 2, no music, selected below.
  BtnSingle->SetEnabled(false);
  BtnRandom->SetEnabled(false);
  BtnHaikei->SetEnabled(false);
  CheckBoxSound->SetChecked(true);  // no handler is attached yet: the design state
  // Has to come before the handlers are attached: RadioGroupBGMClick would answer item 2 by
  // writing both music flags as false over the stored ones.
  RadioGroupBGM->SetItemIndex(2);
  CheckBoxMarupoko->SetEnabled(false);

  // From here on, setting a box or the radio group in code can run its handler. The lambdas
  // capture `this`, which is one reason the form must stay uncopied.
  Form.OnShow = [this] { FormShow(); };
  Form.OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
  Form.OnClose = [this] { FormClose(); };
  Form.OnMouseMove = [this](int x, int y) { FormMouseMove(x, y); };
  CheckBoxImiHyoji->OnClick = [this] { CheckBoxImiHyojiClick(); };
  CheckBoxSound->OnClick = [this] { CheckBoxSoundClick(); };
  CheckBoxNoHaikei->OnClick = [this] { CheckBoxNoHaikeiClick(); };
  CheckBoxHaikei->OnClick = [this] { CheckBoxHaikeiClick(); };
  BtnHaikei->OnClick = [this] { BtnHaikeiClick(); };
  RadioGroupBGM->OnClick = [this] { RadioGroupBGMClick(); };
  BtnSingle->OnClick = [this] { BtnSingleClick(); };
  BtnRandom->OnClick = [this] { BtnRandomClick(); };
  BtnFont->OnClick = [this] { BtnFontClick(); };
  BtnHelp->OnClick = [this] { BtnHelpClick(); };
  LblURL->OnClick = [this] { LblURLClick(); };
  LblURL->OnMouseMove = [this](int x, int y) { LblURLMouseMove(x, y); };
  BtnTuika->OnClick = [this] { BtnTuikaClick(); };
  CheckBoxYusen->OnClick = [this] { CheckBoxYusenClick(); };

  // Fills in the folders that Settings() and the handlers build their paths from, so it must run
  // before the dialog is shown or used.
  FormCreate();
}

void TSetteiForm::FormCreate() {
  ExeFolder = store::ComputeExeFolder();
  UserDataFolder = store::ComputeUserDataFolder();
}

// ChooseSong and ChooseRandomFolder write settings without creating the folder themselves; the
// handlers that call them do it first through this method.
void TSetteiForm::EnsureFolder() const { store::EnsureUserDataFolder(UserDataFolder); }

void TSetteiForm::FormShow() {
  // Done before the early return below, so the export box follows the installed state even when
  // there is no settings file.
  CheckBoxMarupoko->SetEnabled(MarupokoInstalled(ExeFolder));

  // A settings or font-style file too large (or otherwise unreadable) to read: its values
  // are the defaults and it is left as it is; the user is told once, as the dialog opens.
  const std::vector<std::u16string> unreadable = Settings().UnreadableFiles();
  if (!unreadable.empty()) {
    std::u16string message = u"次のファイルを読み込めません（大きすぎるか、読み取れないファイルです）。\r";
    for (const std::u16string& path : unreadable) message += path + u"\r";
    ShowMessageBox(message + u"\r初期設定で表示します。ファイルはそのまま残し、変更した設定は保存できません。"
                             u"\r保存するには、このファイルを移動するか削除してください。");
  }

  // The file is read once; only the music handlers below can store values read after them.
  store::SettingsSnapshot settings = Settings().Load();
  // With no file the design state stands as the defaults, and no handler runs that would store
  // anything.
  if (!settings.Exists()) {
    LblFontName->SetCaption(kFontLabelDefault);
    return;
  }

  CheckBoxNoHaikei->SetChecked(settings.ReadBool(keys::kNoShow));
  CheckBoxHaikei->SetEnabled(!CheckBoxNoHaikei->Checked());
  BtnHaikei->SetEnabled(!CheckBoxNoHaikei->Checked());

  const bool add = settings.ReadBool(keys::kPictureAdd);
  // When this ticks the box and the stored picture count is 0, the handler opens the picture list
  // dialog, and loading goes on only after that dialog closes.
  CheckBoxHaikei->SetChecked(add);
  BtnHaikei->SetEnabled(add);

  // A hand-edited count can be absurdly large; the list holds at most this many entries.
  constexpr int kMostPictures = 10000;
  // A stored 25000 becomes 10000; zero or a negative count skips the filling altogether.
  const int count = std::min(settings.ReadInt(keys::kPictureCount), kMostPictures);
  if (count > 0) {
    // Sized to the count first, so an index without a stored path leaves an empty entry instead of
    // moving later ones up: with count 3 and paths at 0 and 2, entry 1 is empty. The indexes
    // returned must lie below `count`.
    std::vector<std::u16string> paths(static_cast<size_t>(count));
    for (int index : settings.StoredPictureIndexes(count)) paths[index] = settings.ReadPicturePath(index);
    for (int i = 0; i < count; ++i) PictureSelectForm->ListBox1->Put(i, paths[i]);
  }

  CheckBoxImiHyoji->SetChecked(settings.ReadBool(keys::kImiHyoji));
  CheckBoxSound->SetChecked(settings.ReadBool(keys::kSound));

  // Both are read first: the handler of item 0 rewrites "Random", and item 1 must still
  // win when both were stored true.
  const bool single = settings.ReadBool(keys::kBgmSingle);
  const bool random = settings.ReadBool(keys::kBgmRandom);
  // With neither flag stored the group stays on item 2 from the constructor.
  if (single) {
    RadioGroupBGM->SetItemIndex(0);
    BtnSingle->SetEnabled(true);
  }
  if (random) {
    RadioGroupBGM->SetItemIndex(1);
    BtnRandom->SetEnabled(true);
  }
  if (single || random) settings = Settings().Load();  // a chooser may have stored a song or folder

  LblMusicName->SetCaption(PathDisplay(kSongPrefix, settings.ReadString(keys::kBgmName)));
  LblRandomFolda->SetCaption(PathDisplay(kFolderPrefix, settings.ReadString(keys::kBgmFolda)));

  if (std::optional<store::StoredFont> font = store::ReadInstalledFont(settings)) {
    LblFontName->SetCaption(u"設定書体: " + font->name + u" ");
    Font labelFont = LblFontName->GetFont();
    labelFont.name = font->name;
    // A font stored without a style keeps the label's current style, which is bold from the
    // design.
    if (font->style) labelFont.style = *font->style;
    LblFontName->SetFont(labelFont);
  } else {
    LblFontName->SetCaption(kFontLabelDefault);
  }

  if (CountAddedIdioms(UserDataFolder) < 1) {
    CheckBoxYusen->SetEnabled(false);
    CheckBoxMarupoko->SetEnabled(false);
  } else {
    CheckBoxYusen->SetChecked(settings.ReadBool(keys::kYusen));
    // The box is enabled here only if the other program was found above. Otherwise it stays
    // unticked whatever the file says, and FormClose then stores false.
    if (CheckBoxMarupoko->Enabled()) CheckBoxMarupoko->SetChecked(settings.ReadBool(keys::kMarupoko));
  }

  TrackBar1->SetPosition(settings.ReadInt(keys::kBallSpeed));
}

void TSetteiForm::CheckBoxImiHyojiClick() { Settings().WriteBool(keys::kImiHyoji, CheckBoxImiHyoji->Checked()); }

void TSetteiForm::CheckBoxSoundClick() { Settings().WriteBool(keys::kSound, CheckBoxSound->Checked()); }

void TSetteiForm::CheckBoxNoHaikeiClick() {
  const bool show = !CheckBoxNoHaikei->Checked();
  CheckBoxHaikei->SetEnabled(show);
  BtnHaikei->SetEnabled(show);
}

void TSetteiForm::CheckBoxHaikeiClick() {
  EnsureFolder();
  const store::SettingsFile settings = Settings();
  if (CheckBoxHaikei->Checked()) {
    BtnHaikei->SetEnabled(true);
    settings.WriteBool(keys::kPictureAdd, true);
    // The count comes from the file, not from the list box, and the flag is stored before the
    // modal dialog opens.
    if (settings.ReadInt(keys::kPictureCount) == 0) PictureSelectForm->Form.ShowModal();
  } else {
    BtnHaikei->SetEnabled(false);
    settings.WriteBool(keys::kPictureAdd, false);
  }
}

void TSetteiForm::BtnHaikeiClick() { PictureSelectForm->Form.ShowModal(); }

// Cancelling stores nothing, so the music flags in the file stay as they were even if the radio
// group already shows item 0. On success the two flags are written as a pair, so that at most one
// is true.
bool TSetteiForm::ChooseSong() {
  std::u16string path;
  if (!RunOpenFileDialog(u"曲の選択", u"midiファイル(*.mid)|*.mid", path)) return false;
  const store::SettingsFile settings = Settings();
  settings.WriteString(keys::kBgmName, path);
  settings.WriteBool(keys::kBgmSingle, true);
  settings.WriteBool(keys::kBgmRandom, false);
  LblMusicName->SetCaption(PathDisplay(kSongPrefix, path));
  return true;
}

// The notice goes up before the chooser opens because the check that follows walks the whole
// folder tree within this call. A folder without a song is reported and not stored, so the earlier
// folder and flags remain.
void TSetteiForm::ChooseRandomFolder(const std::u16string& noSongMessage) {
  LblKakunin->SetVisible(true);
  try {
    std::u16string folder;
    if (RunFolderChooser(kFolderPrompt, folder)) {
      if (!FolderHoldsMidiSong(folder)) {
        ShowMessageBox(noSongMessage);
      } else {
        const store::SettingsFile settings = Settings();
        settings.WriteString(keys::kBgmFolda, folder);
        settings.WriteBool(keys::kBgmSingle, false);
        settings.WriteBool(keys::kBgmRandom, true);
        LblRandomFolda->SetCaption(PathDisplay(kFolderPrefix, folder));
      }
    }
  } catch (...) {
    // Hides the notice before passing the exception on; otherwise it would keep covering the
    // folder label.
    LblKakunin->SetVisible(false);
    throw;
  }
  LblKakunin->SetVisible(false);
}

// Also runs when FormShow selects an item. The matching button is enabled first; a stored song or
// folder then only needs its flags written, while a missing one opens the chooser at once. An
// index outside 0 to 2 changes nothing.
void TSetteiForm::RadioGroupBGMClick() {
  EnsureFolder();
  const store::SettingsFile settings = Settings();
  switch (RadioGroupBGM->ItemIndex()) {
    case 0:
      BtnSingle->SetEnabled(true);
      BtnRandom->SetEnabled(false);
      if (!settings.ReadString(keys::kBgmName).empty()) {
        settings.WriteBool(keys::kBgmSingle, true);
        settings.WriteBool(keys::kBgmRandom, false);
      } else {
        ChooseSong();
      }
      break;
    case 1:
      BtnRandom->SetEnabled(true);
      BtnSingle->SetEnabled(false);
      if (!settings.ReadString(keys::kBgmFolda).empty()) {
        settings.WriteBool(keys::kBgmSingle, false);
        settings.WriteBool(keys::kBgmRandom, true);
      } else {
        ChooseRandomFolder(kNoSongFromRadio);
      }
      break;
    case 2:
      BtnSingle->SetEnabled(false);
      BtnRandom->SetEnabled(false);
      settings.WriteBool(keys::kBgmSingle, false);
      settings.WriteBool(keys::kBgmRandom, false);
      break;
    default:
      break;
  }
}

void TSetteiForm::BtnSingleClick() {
  EnsureFolder();
  ChooseSong();
}

void TSetteiForm::BtnRandomClick() {
  EnsureFolder();
  ChooseRandomFolder(kNoSongFromButton);
}

void TSetteiForm::BtnFontClick() {
  // The dialog works on a copy, so cancelling leaves the last chosen font as it was.
  Font chosen = FontDialog1;
  if (!RunFontDialog(chosen)) return;
  FontDialog1 = chosen;
  // Drops every bit but these four, so the label and the file get the same reduced style.
  const uint8_t style = chosen.style & (kBold | kItalic | kUnderline | kStrikeOut);
  LblFontName->SetCaption(u"設定書体: " + chosen.name + u" ");
  // Only name and style are taken over: the label keeps its own height and colour, and the chosen
  // size is not stored.
  Font labelFont = LblFontName->GetFont();
  labelFont.name = chosen.name;
  labelFont.style = style;
  LblFontName->SetFont(labelFont);
  const store::SettingsFile settings = Settings();
  settings.WriteString(keys::kFontName, chosen.name);
  settings.WriteFontStyle(style);
}

// A false result and a std::exception lead to the same message, so the user hears of either
// failure once.
void TSetteiForm::BtnHelpClick() {
  bool opened = false;
  try {
    opened = DesktopServices().OpenInEditor(platform::JoinPath(ExeFolder, u"PomuranScrData\\ReadMe.txt"));
  } catch (const std::exception&) {
    opened = false;
  }
  if (!opened) ShowMessageBox(u"ヘルプの表示に失敗しました。");
}

void TSetteiForm::LblURLClick() {
  bool opened = false;
  try {
    opened = DesktopServices().OpenUrl(WebPage());
  } catch (const std::exception&) {
    opened = false;
  }
  if (!opened) ShowMessageBox(u"作者サイトへの接続に失敗しました。");
}

// Marks the link while the pointer is over it; FormMouseMove turns it green again.
void TSetteiForm::LblURLMouseMove(int, int) { LblURL->SetFontColor(clPurple); }

void TSetteiForm::FormMouseMove(int, int) { LblURL->SetFontColor(clGreen); }

// Waits for the editor inside the handler but keeps handling messages, so the dialog stays usable
// and this button can be pressed again. A second press runs nested on the same stack, and the
// outer wait goes on only after the inner one returns.
void TSetteiForm::BtnTuikaClick() {
  EnsureAddedIdiomFile(UserDataFolder, ExeFolder);

  // The dialog must not close while the editor runs: this handler is still waiting.
  ++notepadRuns_;
  Form.SetCloseCommandEnabled(false);
  struct CloseCommandBack {
    TSetteiForm& form;
    // A destructor does this so that the count also drops when something below throws. With two
    // nested runs the first to end takes the count from 2 to 1 and closing stays disabled; the
    // next reaches 0 and enables it.
    ~CloseCommandBack() {
      if (--form.notepadRuns_ == 0) form.Form.SetCloseCommandEnabled(true);
    }
  } closeCommandBack{*this};

  const std::u16string file = AddedIdiomFilePath(UserDataFolder);
  std::unique_ptr<ChildProcess> editor = StartTextEditor(file);
  if (!editor) {
    ShowMessageBox(u"追加問題.txt を開けませんでした。");
  } else {
    while (!editor->HasEnded()) {
      editor->WaitForEndOrInput();
      ProcessPendingMessages();
    }
    // An editor that runs on after its launcher ended saves later: each save is read too.
    if (!addedIdiomWatch_) addedIdiomWatch_ = WatchFile(file, [this] { Form.Guarded([this] { AddedIdiomsChanged(); }); });
  }
  // Counts again even if the editor could not be opened, since EnsureAddedIdiomFile may have
  // changed what there is to count.
  AddedIdiomsChanged();
}

// Without idioms both boxes are unticked as well as disabled, so closing stores false for them.
// When idioms appear the boxes are only enabled: a tick lost earlier does not come back by itself.
void TSetteiForm::AddedIdiomsChanged() {
  if (CountAddedIdioms(UserDataFolder) <= 0) {
    CheckBoxYusen->SetEnabled(false);
    CheckBoxYusen->SetChecked(false);
    CheckBoxMarupoko->SetEnabled(false);
    CheckBoxMarupoko->SetChecked(false);
  } else {
    CheckBoxYusen->SetEnabled(true);
    CheckBoxMarupoko->SetEnabled(MarupokoInstalled(ExeFolder));
  }
}

void TSetteiForm::CheckBoxYusenClick() {
  // A tick without idioms is possible because FormShow returns before counting when there is no
  // settings file. Unticking may run this handler again, which then stops at the first condition.
  if (CheckBoxYusen->Checked() && CountAddedIdioms(UserDataFolder) == 0) CheckBoxYusen->SetChecked(false);
}

// Never refuses the close: canClose stays true on every path. It runs the export before FormClose
// stores the choice, so answering No unticks the box and false is stored, while a failed export
// leaves it ticked.
void TSetteiForm::FormCloseQuery(bool& canClose) {
  canClose = true;
  if (!MarupokoExportOffered(CheckBoxMarupoko->Checked(), UserDataFolder, ExeFolder)) return;
  if (ShowMessageBox(kExportQuestion, MessageButtons::YesNo, u"確認") == MessageResult::Yes) {
    if (!ExportToMarupoko(UserDataFolder, ExeFolder))
      ShowErrorBox(ExeFolder + u"MarupokoData\\jukugo.txt に書き込めません");
  } else {
    CheckBoxMarupoko->SetChecked(false);
  }
}

void TSetteiForm::FormClose() {
  // Closing always ends the dialog: when the settings cannot be stored (a read-only file, a
  // full disk) the error is shown once and the file keeps what it held, since the close-time
  // values are saved together or not at all.
  try {
    const store::SettingsFile settings = Settings();
    store::SettingsWrites writes(settings);
    writes.WriteBool(keys::kNoShow, CheckBoxNoHaikei->Checked());
    // An empty picture list cannot supply a background, so the option is switched off. The batch
    // writes the flag only if the file already has it and does not add the key otherwise.
    if (PictureSelectForm->ListBox1->Count() == 0) {
      CheckBoxHaikei->SetChecked(false);
      if (settings.Has(keys::kPictureAdd)) writes.WriteBool(keys::kPictureAdd, false);
    }
    // Counted once so that both idiom options are judged by the same number: with 0 idioms each is
    // stored as false, even if its box is ticked.
    const int added = CountAddedIdioms(UserDataFolder);
    writes.WriteBool(keys::kYusen, CheckBoxYusen->Checked() && added >= 1);
    writes.WriteInt(keys::kBallSpeed, TrackBar1->Position());
    writes.WriteBool(keys::kMarupoko, added >= 1 && CheckBoxMarupoko->Checked());
    // The values collected above are stored by this one call, so it has to come after the last of
    // them.
    writes.Save();
  } catch (const HandlerError& e) {
    ShowErrorBox(e.message());
  }
}
