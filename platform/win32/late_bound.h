// Functions of system DLLs that only some uses need, found when first called. Importing
// them would load comdlg32 (and through it the printing system with its many libraries),
// comctl32, shell32, ole32 and winmm into every start of the screen, which pays for them in
// start-up time and memory and mostly never uses them.
#pragma once
#include <windows.h>

namespace platform {

// The function `name` of `dll`, or null. LoadLibraryW returns a DLL that is already loaded
// as it is; callers keep the result in a static, so each DLL is loaded once and stays.
template <typename Function>
Function LateBound(const wchar_t* dll, const char* name) {
  HMODULE module = LoadLibraryW(dll);
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace platform
