// The desktop services on Win32: the program's folder and the user's data folder below the
// documents folder, the monitors, the cursor, and the shell's open action for text files
// and web addresses.
#include <windows.h>

#include "platform/backend.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/win32/monitors_win32.h"
#include "platform/win32/shell_win32.h"

namespace platform {
namespace {

class Win32Desktop final : public Desktop {
 public:
  std::u16string ProgramFolder() override { return FolderOfPath(ExecutablePath()); }
  // In the maker's folder below the documents folder, shared with the maker's other
  // programs' data.
  // Without a documents folder there is none (not one in the root of the drive).
  std::u16string UserDataFolder() override {
    const std::u16string documents = DocumentsFolder();
    return documents.empty() ? std::u16string() : documents + u"\\ルルカ工房\\PomuRanScrData";
  }
  std::vector<MonitorInfo> Monitors() override { return EnumerateMonitors(); }
  void ShowCursor(bool show) override { ::ShowCursor(show ? TRUE : FALSE); }
  // The shell opens a text file in the program the user chose for text files.
  bool OpenInEditor(const std::u16string& path) override { return ShellOpen(path); }
  bool OpenUrl(const std::u16string& url) override { return ShellOpen(url); }
};

}  // namespace

Desktop& DesktopServices() {
  static Win32Desktop desktop;
  return desktop;
}

}  // namespace platform
