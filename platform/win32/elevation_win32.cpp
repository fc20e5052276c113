// Elevation on Win32: ShellExecuteEx with the "runas" verb, which shows the system's
// question (consent or an administrator's password) and starts the program with the rights
// it grants; the wait and the exit code go through the process handle it returns.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "platform/system/elevation.h"
#include "platform/win32/com_late.h"
#include "platform/win32/late_bound.h"
#include "platform/win32/win32_helpers.h"

namespace platform {

ElevatedRun RunElevated(const std::u16string& program, const std::u16string& parameters) {
  static const auto execute = LateBound<decltype(&ShellExecuteExW)>(L"shell32.dll", "ShellExecuteExW");
  if (!execute) return {};
  // The shell may hand the request to COM objects: make sure this thread has COM.
  const HRESULT apartment = com::Initialize(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  // The process handle for the wait; no error boxes of the shell's own: the caller says
  // what went wrong in its own words.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.hwnd = GetActiveWindow();
  info.lpVerb = L"runas";
  info.lpFile = Wide(program);
  info.lpParameters = Wide(parameters);
  info.nShow = SW_SHOWNORMAL;
  const BOOL started = execute(&info);
  const DWORD error = started ? ERROR_SUCCESS : GetLastError();
  if (SUCCEEDED(apartment)) com::Uninitialize();

  ElevatedRun run;
  if (!started) {
    run.start = error == ERROR_CANCELLED ? ElevatedStart::Refused : ElevatedStart::Failed;
    return run;
  }
  if (!info.hProcess) return run;  // started, but with no handle its end cannot be known
  WaitForSingleObject(info.hProcess, INFINITE);
  DWORD code = 0;
  if (GetExitCodeProcess(info.hProcess, &code)) {
    run.start = ElevatedStart::Ran;
    run.exitCode = code;
  }
  CloseHandle(info.hProcess);
  return run;
}

}  // namespace platform
