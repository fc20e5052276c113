// ole32 through LateBound: each function is looked up once and kept.
#include "platform/win32/com_late.h"

#include <objbase.h>

#include "platform/win32/late_bound.h"

namespace platform::com {

HRESULT Initialize(DWORD flags) {
  // The static is set once, on the first call, and a null result is kept too: after one failed
  // lookup each later call answers E_FAIL without trying again.
  static const auto initialize = LateBound<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
  return initialize ? initialize(nullptr, flags) : E_FAIL;
}

void Uninitialize() {
  static const auto uninitialize = LateBound<decltype(&CoUninitialize)>(L"ole32.dll", "CoUninitialize");
  if (uninitialize) uninitialize();
}

HRESULT CreateInstance(REFCLSID clsid, REFIID iid, void** out) {
  static const auto create = LateBound<decltype(&CoCreateInstance)>(L"ole32.dll", "CoCreateInstance");
  *out = nullptr;
  // When the lookup failed nothing else writes to out, so the null stored above is what the caller
  // finds beside the error code.
  return create ? create(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, out) : REGDB_E_CLASSNOTREG;
}

void TaskMemFree(void* memory) {
  static const auto release = LateBound<decltype(&CoTaskMemFree)>(L"ole32.dll", "CoTaskMemFree");
  if (release && memory) release(memory);
}

}  // namespace platform::com
