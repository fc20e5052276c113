// Child processes on Win32: CreateProcessW with a zeroed start-up information of its own, the default
// error mode and no inherited handles; the wait wakes for the process's end or for input
// to our windows, so the caller can keep its dialog responsive without spinning.
#include <windows.h>

#include <string>

#include "platform/backend_dialogs.h"
#include "platform/system/process.h"

namespace platform {
namespace {

class Win32Process : public ChildProcess {
 public:
  explicit Win32Process(HANDLE process) : process_(process) {}
  ~Win32Process() override { CloseHandle(process_); }
  bool HasEnded() override { return WaitForSingleObject(process_, 0) != WAIT_TIMEOUT; }
  void WaitForEndOrInput() override {
    // The time-out only bounds the wait should a message slip past the wake-up.
    MsgWaitForMultipleObjects(1, &process_, FALSE, 250, QS_ALLINPUT);
  }

 private:
  HANDLE process_;
};

}  // namespace

std::unique_ptr<ChildProcess> StartChildProcess(const std::u16string& commandLine) {
  std::wstring line(commandLine.begin(), commandLine.end());  // CreateProcessW may write into it
  // A start-up information of its own, not this process's: ours may name a window
  // state, a desktop or standard handles meant for the screen saver, not for Notepad.
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr,
                      &startup, &info))
    return nullptr;
  CloseHandle(info.hThread);
  return std::make_unique<Win32Process>(info.hProcess);
}

}  // namespace platform

namespace platform {

std::unique_ptr<ChildProcess> StartTextEditor(const std::u16string& path) {
  return StartChildProcess(NotepadCommandLine(path));
}

// Notepad is waited for: the dialog reads the file again when it has ended.
std::unique_ptr<FileWatch> WatchFile(const std::u16string&, std::function<void()>) { return nullptr; }

}  // namespace platform
