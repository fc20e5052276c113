// The shell's "open" action on Win32, owned by the active window.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "platform/win32/com_late.h"
#include "platform/win32/late_bound.h"
#include "platform/win32/shell_win32.h"
#include "platform/win32/win32_helpers.h"

namespace platform {

bool ShellOpen(const std::u16string& target) {
  // The shell may hand the request to COM objects: make sure this thread has COM.
  const HRESULT apartment = com::Initialize(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  static const auto execute = LateBound<decltype(&ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
  if (!execute) return false;
  HINSTANCE result = execute(GetActiveWindow(), L"open", Wide(target), nullptr, nullptr, SW_SHOWNORMAL);
  if (SUCCEEDED(apartment)) com::Uninitialize();
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace platform
