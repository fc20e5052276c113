// Reading a file that must be the one in a folder, on Windows: opened with read sharing only
// (no other program may write, replace or delete it while the handle is open), the reparse
// point itself opened rather than followed, so a symbolic link or junction is seen and
// refused, and the handle's final path (what the file system resolved it to) compared with
// the folder's. The bytes come through that one handle.
#include <windows.h>

#include <algorithm>
#include <new>
#include <string>

#include "platform/system/files.h"
#include "platform/win32/win32_helpers.h"

namespace platform {
namespace {

// The handle's path with every link resolved ("\\?\C:\..."), or empty.
std::wstring FinalPathOf(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length = GetFinalPathNameByHandleW(handle, &path[0], static_cast<DWORD>(path.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return std::wstring();
    if (length < path.size()) return path.substr(0, length);
    path.resize(length + 1);
  }
  return std::wstring();
}

std::wstring FinalFolderPath(const std::u16string& folder) {
  HANDLE handle = CreateFileW(Wide(folder), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::wstring();
  std::wstring path = FinalPathOf(handle);
  CloseHandle(handle);
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

// Whether `path` lies below `folder`, letter case aside as the file system compares names.
bool LiesBelow(const std::wstring& path, const std::wstring& folder) {
  if (folder.empty() || path.size() <= folder.size() + 1 || path[folder.size()] != L'\\') return false;
  return CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                              static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

bool ReadWhole(HANDLE handle, std::string& out, size_t size) {
  try {
    out.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  size_t done = 0;
  while (done < size) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(handle, &out[done], chunk, &got, nullptr) || got == 0) return false;
    done += got;
  }
  return true;
}

}  // namespace

FolderFileRead ReadFileInFolder(const std::u16string& path, const std::u16string& folder, std::string& out,
                                size_t maxBytes) {
  out.clear();
  HANDLE handle = CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FolderFileRead::Missing
                                                                           : FolderFileRead::Refused;
  }
  BY_HANDLE_FILE_INFORMATION info = {};
  const bool plainFile = GetFileInformationByHandle(handle, &info) &&
                         !(info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY));
  const uint64_t size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  const bool ok = plainFile && size <= maxBytes && LiesBelow(FinalPathOf(handle), FinalFolderPath(folder)) &&
                  ReadWhole(handle, out, static_cast<size_t>(size));
  CloseHandle(handle);
  if (!ok) out.clear();
  return ok ? FolderFileRead::Read : FolderFileRead::Refused;
}

}  // namespace platform
