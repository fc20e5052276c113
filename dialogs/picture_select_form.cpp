// The picture list dialog: its design and handlers.
#include "dialogs/picture_select_form.h"

#include <memory>

#include "dialogs/settei_form.h"
#include "platform/backend_dialogs.h"
#include "platform/system/files.h"
#include "platform/forms/message_box.h"
#include "platform/pictures/picture.h"
#include "store/folders.h"
#include "platform/text/text.h"
#include "store/settings_file.h"

using namespace platform;

namespace {

DialogStyle PictureSelectStyle(TSetteiForm& owner) {
  DialogStyle style;
  style.caption = u"背景画の選択";
  style.clientWidth = 476;
  style.clientHeight = 296;
  style.color = clBtnFace;
  style.systemButtonFace = true;
  style.font = Font{u"ＭＳ Ｐゴシック", 12, 0, clBlack};
  style.owner = &owner.Form;
  return style;
}

}  // namespace

TPictureSelectForm::TPictureSelectForm(TSetteiForm& setteiForm)
    : Form(PictureSelectStyle(setteiForm)), setteiForm_(setteiForm) {
  const Font buttonFont{u"ＭＳ Ｐゴシック", 16, kBold, clBlack};
  BtnSansho = Form.AddButton({15, 74, 52, 30}, u"参照");
  BtnSansho->SetFont(buttonFont);
  ListBox1 = Form.AddListBox({74, 74, 392, 134});
  ListBox1->SetFont(Font{u"ＭＳ Ｐゴシック", 16, 0, clBlack});
  ListBox1->SetItemHeight(16);
  ListBox1->SetScrollWidth(1500);
  BtnDel = Form.AddButton({15, 126, 52, 30}, u"削除");
  BtnDel->SetFont(buttonFont);
  BtnDel->SetEnabled(false);
  Label1 = Form.AddLabel({15, 7, 451, 53}, std::u16string());
  Label1->SetFont(Font{u"ＭＳ Ｐゴシック", 16, 0, clGreen});
  Label1->SetWordWrap(true);
  Image1 = Form.AddPicture({273, 222, 134, 67}, Picture::Mode::Fit);

  Form.OnShow = [this] { FormShow(); };
  Form.OnClose = [this] { FormClose(); };
  BtnSansho->OnClick = [this] { BtnSanshoClick(); };
  ListBox1->OnClick = [this] { ListBox1Click(); };
  BtnDel->OnClick = [this] { BtnDelClick(); };
}

void TPictureSelectForm::FormShow() {
  Label1->SetCaption(
      u"「参照」ボタンを押して表示する背景画を選んでください。\r"
      u"表示しない背景画は下の一覧でそのファイル名を選択してから\r"
      u"「削除」ボタンを押してください。");
}

namespace {

// A file that is there but holds no picture this program can show: the screen could never
// draw it, so it has no place in the list. The picture is decoded for `fit`: a photo is
// read through as the screen reads it, but only a preview's worth of it is kept. `why` says
// what is wrong with it.
bool UnreadablePicture(const std::u16string& path, Bitmap& picture, Size fit, PictureRefusal& why) {
  why = PictureRefusal::kNone;
  return FileExists(path) && !LoadPictureFile(path, picture, PixelLayout::kFourBytes, fit, &why);
}

// The rest of the line for a picture whose path the settings file cannot hold.
const char16_t kUnspellablePath[] = u" は設定ファイルに書けない文字を名前に含むため、一覧に加えませんでした";

// One line of a message about a refused file: its path and why it is refused.
std::u16string RefusedLine(const std::u16string& path, PictureRefusal why, const char16_t* outcome) {
  return path + u" は" + RefusalInWords(why) + u"ため、" + outcome;
}

}  // namespace

// The preview box's size at the dialog's DPI: the preview is drawn within it.
Size TPictureSelectForm::PreviewFit() const {
  const Rect box = Form.ScaledBounds(*Image1);
  return Size{box.width, box.height};
}

void TPictureSelectForm::BtnSanshoClick() {
  std::vector<std::u16string> paths;
  if (!RunOpenPictureDialog(u"背景画像の設定", paths)) return;
  std::u16string refused;
  for (const std::u16string& path : paths) {
    Bitmap picture;
    PictureRefusal why;
    // A path the settings file's code page cannot spell could not be stored as itself: the
    // screen would never find the picture.
    if (!platform::ToAnsiExactly(path)) {
      refused += (refused.empty() ? u"" : u"\r\n") + path + kUnspellablePath;
      continue;
    }
    if (UnreadablePicture(path, picture, PreviewFit(), why)) {
      refused += (refused.empty() ? u"" : u"\r\n") + RefusedLine(path, why, u"一覧に加えませんでした");
      continue;
    }
    ListBox1->Add(path);
  }
  if (!refused.empty()) throw HandlerError(refused);
}

void TPictureSelectForm::ListBox1Click() {
  if (ListBox1->Count() >= 1) BtnDel->SetEnabled(true);
  const int index = ListBox1->ItemIndex();
  if (index < 0) return;
  const std::u16string& path = ListBox1->Items()[index];
  auto picture = std::make_shared<Bitmap>();
  PictureRefusal why;
  if (UnreadablePicture(path, *picture, PreviewFit(), why)) {
    const std::u16string message = RefusedLine(path, why, u"一覧から外しました");
    BtnDelClick();
    throw HandlerError(message);
  }
  if (!picture->empty()) Image1->SetPicture(picture);
}

void TPictureSelectForm::BtnDelClick() {
  ListBox1->Delete(ListBox1->ItemIndex());
  Image1->ClearPicture();
  BtnDel->SetEnabled(false);
}

void TPictureSelectForm::FormClose() {
  // The count and every path are saved in one write of the file: all of them, or none.
  store::SettingsWrites writes{store::SettingsFile(setteiForm_.UserDataFolder)};
  writes.WriteInt(store::settings::kPictureCount, ListBox1->Count());
  for (int i = 0; i < ListBox1->Count(); ++i) writes.WritePicturePath(i, ListBox1->Items()[i]);
  writes.Save();
}
