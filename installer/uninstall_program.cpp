// The uninstall command: question, removal, report. The user's data folder is named in the
// question and the report, so the user knows their settings and idioms stay.
#include "installer/uninstall_program.h"

#include "installer/installation.h"
#include "installer/machine_part.h"
#include "installer/uninstallation.h"
#include "platform/system/files.h"
#include "platform/forms/message_box.h"

namespace installer {

const char16_t kUninstallRefusedMessage[] =
    u"ぽむらんセーバーのアンインストールには管理者の権限が必要です。\r何も削除しませんでした。";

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
  // Started from the list of installed programs, this is the kept copy in the Windows
  // folder's data folder, which only administrators can change: the elevated copy is that
  // same file, where it lies. It removes everything else and leaves its own file, in use
  // by both processes, and the data folder holding it to Windows' next start.
  const std::u16string windowsFolder = platform::WindowsFolder();
  const std::u16string userDataFolder = UserDataFolderOf(platform::DocumentsFolder());
  int exitCode = 1;
  if (platform::ShowMessageBox(UninstallQuestion(userDataFolder), platform::MessageButtons::YesNo) ==
      platform::MessageResult::Yes) {
    // The machine's part, with the administrator's rights; without a Windows folder there
    // is nothing it could find.
    const platform::ElevatedRun machine = windowsFolder.empty() ? platform::ElevatedRun{}
                                                                : RunMachinePart(kMachineUninstallSwitch);
    const bool machinePartRan = machine.start == platform::ElevatedStart::Ran;
    if (machine.start == platform::ElevatedStart::Refused) {
      platform::ShowMessageBox(kUninstallRefusedMessage);
    } else {
      const auto sent = machinePartRan ? RemovalsOf(machine.exitCode, MachineItems(windowsFolder).size())
                                       : std::nullopt;
      UninstallReport report = ReportOf(windowsFolder, sent ? *sent : StillOnMachine(windowsFolder));
      // The signed-in user's own choice, in this process: not the administrator's.
      ClearScreenSaverChoice(windowsFolder, report);
      platform::ShowMessageBox(Report(report, userDataFolder));
      exitCode = report.notRemoved.empty() ? 0 : 2;
    }
  }
  return exitCode;
}

}  // namespace installer
