// Loading system DLLs from the system folder only (late_bound.h).
#include "platform/win32/late_bound.h"

#include <string>

namespace platform {
namespace {

// GetLastError of LoadLibraryExW on a system that does not know the LOAD_LIBRARY_SEARCH flags.
bool FlagsUnknown() { return GetLastError() == ERROR_INVALID_PARAMETER; }

std::wstring SystemFolderPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH + 1] = {0};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return std::wstring();
  return std::wstring(folder, length) + L"\\" + name;
}

}  // namespace

void RestrictDllSearchToSystemFolder() {
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  // kernel32 is mapped into every process before its first instruction.
  const auto setDefault =
      FunctionOf<SetDefaultDllDirectoriesFunction>(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
  // Where it is missing, at least the current folder leaves the old search order.
  if (!setDefault || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
}

HMODULE LoadSystemDll(const wchar_t* name) {
  const std::wstring path = SystemFolderPath(name);
  if (path.empty()) return nullptr;
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Without the flags, a full path and the altered search order still take the DLL and its
  // dependencies from the system folder.
  if (!module && FlagsUnknown()) module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  return module;
}

HMODULE LoadSideBySideSystemDll(const wchar_t* name) {
  HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Without the flags the side-by-side store still answers first for a name the manifest
  // names; the DLL search order (whose current folder RestrictDllSearchToSystemFolder took
  // out) is consulted only should it not.
  if (!module && FlagsUnknown()) module = LoadLibraryW(name);
  return module;
}

}  // namespace platform
