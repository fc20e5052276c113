// Handlers of the installer's window and the program around it.
#include "installer/setup_form.h"

#include "installer/installation.h"
#include "installer/machine_part.h"
#include "platform/system/files.h"
#include "platform/forms/message_box.h"

namespace installer {

const char16_t kApplicationTitle[] = u"ぽむらんセーバーSetUp";
const char16_t kFormCaption[] = u"ぽむらんセーバーのインストール";
const char16_t kWelcomeText[] = u"ぽむらんセーバーのインストールを開始します。\r「インストール」ボタンを押してください。";
const char16_t kInstalledMessage[] =
    u"ぽむらんセーバーをインストールしました。\r「コントロールパネル」－「画面」－「スクリーンセーバー」で\r"
    u"「ぽむらんセーバー」 を設定してください。";
const char16_t kFailedMessage[] = u"ぽむらんセーバーのインストールに失敗しました。";
const char16_t kInstallRefusedMessage[] =
    u"ぽむらんセーバーのインストールには管理者の権限が必要です。\r何もインストールしませんでした。";
const char16_t kNotAsShippedMessage[] =
    u"ぽむらんセーバーのファイルが配布されたときのものと違います。\r"
    u"配布ファイルを展開し直してから、もう一度インストールしてください。\r何もインストールしませんでした。";
const char16_t kInstallCaption[] = u"インストール";
const char16_t kCancelCaption[] = u"キャンセル";

void TForm1::FormCreate() {
  setupFolder_ = SetupFolderOf(platform::ExecutablePath());
  userDataFolder_ = UserDataFolderOf(platform::DocumentsFolder());
  label1Caption_ = kWelcomeText;
}

void TForm1::ButtonInstClick() {
  const platform::ElevatedRun machine = RunMachinePart(kMachineInstallSwitch);
  if (machine.start == platform::ElevatedStart::Refused) {
    // Nothing is done yet: the user may try again, or cancel.
    platform::ShowMessageBox(kInstallRefusedMessage);
    return;
  }
  const InstallOutcome outcome = machine.start == platform::ElevatedStart::Ran ? InstallOutcomeOf(machine.exitCode)
                                                                              : InstallOutcome::NothingCopied;
  // The template goes in whenever the machine's part got to its copies, as it went in
  // before the program file's copy was judged.
  if (outcome == InstallOutcome::Installed || outcome == InstallOutcome::Failed)
    InstallForUser(setupFolder_, userDataFolder_);
  if (outcome == InstallOutcome::NotAsShipped) {
    platform::ShowMessageBox(kNotAsShippedMessage);
  } else if (outcome == InstallOutcome::Installed) {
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
