// The uninstall command: question, removal, report. The user's data folder is named in the
// question and the report, so the user knows their settings and idioms stay.
#include "installer/uninstall_program.h"

#include "installer/installation.h"
#include "installer/uninstallation.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace installer {
namespace {

std::u16string Lines(const std::vector<std::u16string>& items) {
  std::u16string text;
  for (const std::u16string& item : items) text += u"\r" + item;
  return text;
}

std::u16string KeptDataNote(const std::u16string& userDataFolder) {
  std::u16string note = u"あなたのデータフォルダー（設定、書体、追加した四字熟語）は削除しません。";
  if (!userDataFolder.empty()) note += u"\r" + userDataFolder;
  return note;
}

std::u16string Report(const UninstallReport& report, const std::u16string& userDataFolder) {
  std::u16string text = report.notRemoved.empty() ? u"ぽむらんセーバーをアンインストールしました。"
                                                  : u"ぽむらんセーバーのアンインストールで、次のものを削除できませんでした。" +
                                                        Lines(report.notRemoved);
  if (!report.atRestart.empty()) text += u"\r\r次のものはWindowsの次回起動時に削除されます。" + Lines(report.atRestart);
  if (report.choiceCleared) text += u"\r\rスクリーンセーバーの設定は「なし」になりました。";
  return text + u"\r\r" + KeptDataNote(userDataFolder);
}

}  // namespace

std::u16string UninstallQuestion(const std::u16string& userDataFolder) {
  return u"ぽむらんセーバーをアンインストールしますか？\r\r"
         u"Windowsフォルダーのぽむらんセーバーとそのデータファイル、プログラムの一覧への登録を削除します。"
         u"ぽむらんセーバーがスクリーンセーバーに選ばれていれば、その選択も解除します。\r\r" +
         KeptDataNote(userDataFolder);
}

int RunUninstallProgram() {
  const std::u16string userDataFolder = UserDataFolderOf(platform::DocumentsFolder());
  if (platform::ShowMessageBox(UninstallQuestion(userDataFolder), platform::MessageButtons::YesNo) !=
      platform::MessageResult::Yes)
    return 1;
  const UninstallReport report = RunUninstallation(platform::WindowsFolder());
  platform::ShowMessageBox(Report(report, userDataFolder));
  return report.notRemoved.empty() ? 0 : 2;
}

}  // namespace installer
