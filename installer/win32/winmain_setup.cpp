// Program entry of the installer on Windows. DLLs come from the system folder only; COM is set up for the shell, whose "open"
// verb may need it; the command line is split the usual way and the portable program runs.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "installer/setup_form.h"
#include "platform/win32/late_bound.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything can load a DLL: the folder the installer was unpacked into (and that
  // its elevated copy runs from) is not searched for any.
  platform::RestrictDllSearchToSystemFolder();
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::u16string> arguments;
  for (int i = 1; argv && i < argc; ++i) arguments.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  if (argv) LocalFree(argv);
  const int exitCode = installer::RunSetupProgram(arguments);
  if (SUCCEEDED(com)) CoUninitialize();
  return exitCode;
}
