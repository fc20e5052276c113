// Functions of system DLLs that only some uses need, found when first called. Importing
// them would load comdlg32 (and through it the printing system with its many libraries),
// comctl32, shell32, ole32 and winmm into every start of the screen, which pays for them in
// start-up time and memory and mostly never uses them.
//
// Every DLL is taken from the system folder only. The programs run from folders other
// programs can write to (the installer from Downloads, where a web page can drop a file), and
// a bare name would make Windows look there first: a planted uxtheme.dll or winmm.dll would
// run inside the program, elevated in the installer's case.
#pragma once
#include <windows.h>

namespace platform {

// The first call of both programs' entries: from here on a DLL loaded by name (by the
// system on the programs' behalf too, such as a DLL a system DLL loads late) is searched in
// the system folder only, never in the program's folder, the current folder or the PATH.
// SetDefaultDllDirectories is looked up at run time: Windows 7 without update KB2533623
// lacks it, and there every load of ours still names the system folder's file.
void RestrictDllSearchToSystemFolder();

// The DLL `name` (a file name such as L"winmm.dll") from the system folder, its own
// dependencies from there too; null when it cannot be loaded. A DLL already loaded is
// returned as it is.
HMODULE LoadSystemDll(const wchar_t* name);
// comctl32, whose version 6 (themed controls) the manifest asks for: Windows finds that
// version in its side-by-side store by the bare name only (a path would give the system
// folder's version 5), so it is loaded by name, with nothing but the system folder searched.
HMODULE LoadSideBySideSystemDll(const wchar_t* name);

// The function `name` of a DLL loaded so, or null. Callers keep the result in a static, so
// each DLL is loaded once and stays.
template <typename Function>
Function FunctionOf(HMODULE module, const char* name) {
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
template <typename Function>
Function LateBound(const wchar_t* dll, const char* name) {
  return FunctionOf<Function>(LoadSystemDll(dll), name);
}

}  // namespace platform
