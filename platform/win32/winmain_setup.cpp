// Program entry of the installer on Windows. COM is set up for the shell, whose "open"
// verb may need it, then the portable program runs. The installer reads no command line.
#include <windows.h>
#include <objbase.h>

#include "installer/setup_form.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const int exitCode = installer::RunSetupProgram();
  if (SUCCEEDED(com)) CoUninitialize();
  return exitCode;
}
