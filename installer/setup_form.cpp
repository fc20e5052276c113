// Handlers of the installer's window and the program around it.
#include "installer/setup_form.h"

#include "installer/installation.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace installer {

const char16_t kApplicationTitle[] = u"ぽむらんセーバーSetUp";
const char16_t kFormCaption[] = u"ぽむらんセーバーのインストール";
const char16_t kWelcomeText[] = u"ぽむらんセーバーのインストールを開始します。\r「インストール」ボタンを押してください。";
const char16_t kInstalledMessage[] =
    u"ぽむらんセーバーをインストールしました。\r「コントロールパネル」－「画面」－「スクリーンセーバー」で\r"
    u"「ぽむらんセーバー」 を設定してください。";
const char16_t kFailedMessage[] = u"ぽむらんセーバーのインストールに失敗しました。";
const char16_t kInstallCaption[] = u"インストール";
const char16_t kCancelCaption[] = u"キャンセル";

void TForm1::FormCreate() {
  setupFolder_ = SetupFolderOf(platform::ExecutablePath());
  userDataFolder_ = UserDataFolderOf(platform::DocumentsFolder());
  label1Caption_ = kWelcomeText;
}

void TForm1::ButtonInstClick() {
  if (RunInstallation(setupFolder_, userDataFolder_) == InstallOutcome::Installed) {
    platform::ShowMessageBox(kInstalledMessage);
    // The help text beside the installer, not the copy just made.
    if (window_) window_->OpenWithShell(setupFolder_ + u"ReadMe.txt");
  } else {
    platform::ShowMessageBox(kFailedMessage);
  }
  if (window_) window_->Close();
}

void TForm1::ButtonCancelClick() {
  if (window_) window_->Close();
}

}  // namespace installer
