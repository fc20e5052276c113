// Functions of system DLLs that only the settings dialog needs, found when first called.
// Importing them would load comdlg32 (and through it the printing system with its many
// libraries) and comctl32 into every start of the screen, which pays for them in start-up
// time and memory and never uses them.
#pragma once
#include <windows.h>

namespace platform {

// The function `name` of `dll`, loading the DLL on first use (it stays loaded), or null.
template <typename Function>
Function LateBound(const wchar_t* dll, const char* name) {
  HMODULE module = GetModuleHandleW(dll);
  if (!module) module = LoadLibraryW(dll);
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace platform
