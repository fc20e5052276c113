// COM's few entry points, found in ole32 when first called. Importing them would load
// ole32 (with combase and rpcrt4) into every start of the screen before its first frame,
// where only a sound device, the folder chooser and opening a web page need COM.
#pragma once
#include <windows.h>

namespace platform::com {

// As CoInitializeEx; E_FAIL when ole32 cannot be loaded.
HRESULT Initialize(DWORD flags);
// As CoUninitialize; call it once for each Initialize that succeeded.
void Uninitialize();
// As CoCreateInstance for an in-process server; REGDB_E_CLASSNOTREG without ole32.
HRESULT CreateInstance(REFCLSID clsid, REFIID iid, void** out);
// As CoTaskMemFree.
void TaskMemFree(void* memory);

}  // namespace platform::com
