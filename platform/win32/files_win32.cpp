// File services on Windows through the W functions, so any path the file system can hold
// works, whatever the ANSI code page can spell.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <new>

#include "platform/system/files.h"
#include "platform/win32/late_bound.h"

namespace platform {
namespace {

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
std::u16string U(const wchar_t* s) { return std::u16string(reinterpret_cast<const char16_t*>(s)); }

}  // namespace

bool FileExists(const std::u16string& path) {
  DWORD attr = GetFileAttributesW(W(path));
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::u16string& path) {
  DWORD attr = GetFileAttributesW(W(path));
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDirectories(const std::u16string& path) {
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;
  size_t cut = path.find_last_of(u"\\/");
  if (cut != std::u16string::npos && cut > 0) {
    std::u16string parent = path.substr(0, cut);
    if (!(parent.size() == 2 && parent[1] == u':')) CreateDirectories(parent);
  }
  CreateDirectoryW(W(path), nullptr);
  return DirectoryExists(path);
}

bool ReadFileBytes(const std::u16string& path, std::string& out, size_t maxBytes) {
  out.clear();
  HANDLE h = CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(h, &size) && static_cast<unsigned long long>(size.QuadPart) <= maxBytes;
  if (ok) {
    try {
      out.resize(static_cast<size_t>(size.QuadPart));
    } catch (const std::bad_alloc&) {
      ok = false;  // no memory for it: the file reads as unreadable
    }
  }
  if (ok) {
    size_t done = 0;
    while (ok && done < out.size()) {
      DWORD chunk = static_cast<DWORD>(std::min<size_t>(out.size() - done, 1u << 30));
      DWORD got = 0;
      ok = ReadFile(h, &out[done], chunk, &got, nullptr) && got > 0;
      done += got;
    }
  }
  CloseHandle(h);
  if (!ok) out.clear();
  return ok;
}

FileReader::FileReader(const std::u16string& path) {
  HANDLE file = CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
    CloseHandle(file);
    return;
  }
  handle_ = reinterpret_cast<intptr_t>(file);
  size_ = static_cast<uint64_t>(size.QuadPart);
}

FileReader::~FileReader() {
  if (IsOpen()) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool FileReader::ReadAt(uint64_t offset, void* into, size_t bytes) {
  if (!IsOpen() || offset > size_ || bytes > size_ - offset) return false;
  char* out = static_cast<char*>(into);
  while (bytes > 0) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), out, chunk, &got, &at) || got == 0) return false;
    out += got;
    offset += got;
    bytes -= got;
  }
  return true;
}

MappedFile::MappedFile(const std::u16string& path, size_t maxBytes) {
  HANDLE file = CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER size;
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && static_cast<unsigned long long>(size.QuadPart) <= maxBytes) {
    // The view keeps the mapping, and the mapping the file, open until UnmapViewOfFile.
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping) {
      data_ = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
      if (data_) size_ = static_cast<size_t>(size.QuadPart);
      CloseHandle(mapping);
    }
  }
  CloseHandle(file);
}

MappedFile::~MappedFile() {
  if (data_) UnmapViewOfFile(data_);
}

namespace {

// A name beside `target` that no other file has yet, for the new content before it moves.
std::u16string TemporaryNameBeside(const std::u16string& target) {
  static LONG serial = 0;
  const unsigned long n = static_cast<unsigned long>(InterlockedIncrement(&serial));
  wchar_t suffix[48];
  wsprintfW(suffix, L".~%lu-%lu.tmp", static_cast<unsigned long>(GetCurrentProcessId()), n);
  return target + U(suffix);
}

// Removes a temporary file, even one that took the read-only attribute of a copied file.
void RemoveTemporary(const std::u16string& temp) {
  SetFileAttributesW(W(temp), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(W(temp));
}

// Moves the finished temporary file over the target, the disk's copy of the folder updated
// before the call returns; the temporary file is removed when the move fails. The system
// refuses to replace a read-only file or a folder, as it refuses to open them for writing.
bool MoveIntoPlace(const std::u16string& temp, const std::u16string& target, bool failIfExists) {
  DWORD flags = MOVEFILE_WRITE_THROUGH | (failIfExists ? 0 : MOVEFILE_REPLACE_EXISTING);
  if (MoveFileExW(W(temp), W(target), flags)) return true;
  RemoveTemporary(temp);
  return false;
}

}  // namespace

bool WriteFileBytes(const std::u16string& path, const std::string& bytes) {
  if (path.empty()) return false;  // no file: nothing may go to the current folder instead
  std::u16string temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; h == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
    temp = TemporaryNameBeside(path);
    h = CreateFileW(W(temp), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH,
                    nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    ok = WriteFile(h, bytes.data() + done, chunk, &written, nullptr) && written == chunk;
    done += written;
  }
  ok = ok && FlushFileBuffers(h);
  ok = CloseHandle(h) && ok;
  if (!ok) {
    RemoveTemporary(temp);
    return false;
  }
  return MoveIntoPlace(temp, path, /*failIfExists=*/false);
}

bool AppendFileBytes(const std::u16string& path, const std::string& bytes) {
  HANDLE h = CreateFileW(W(path), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end = {};
  bool ok = SetFilePointerEx(h, LARGE_INTEGER{}, &end, FILE_END) != 0;
  DWORD written = 0;
  if (ok && !bytes.empty())
    ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  if (!ok && written > 0) {
    // Cut off the piece that did get written, back to the earlier end.
    SetFilePointerEx(h, end, nullptr, FILE_BEGIN);
    SetEndOfFile(h);
  }
  return CloseHandle(h) != 0 && ok;
}

bool CopyFileTo(const std::u16string& from, const std::u16string& to, bool failIfExists) {
  if (to.empty()) return false;
  if (failIfExists && (FileExists(to) || DirectoryExists(to))) return false;
  const std::u16string temp = TemporaryNameBeside(to);
  if (!CopyFileW(W(from), W(temp), TRUE)) {
    RemoveTemporary(temp);  // a copy that failed part-way may have left it
    return false;
  }
  return MoveIntoPlace(temp, to, failIfExists);
}

bool DeleteFileAt(const std::u16string& path) { return DeleteFileW(W(path)) != 0; }

std::vector<DirectoryEntry> ListDirectory(const std::u16string& folder) {
  std::vector<DirectoryEntry> entries;
  std::u16string pattern = folder;
  if (!pattern.empty() && pattern.back() != u'\\') pattern += u'\\';
  pattern += u'*';
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW(W(pattern), &data);
  if (h == INVALID_HANDLE_VALUE) return entries;
  do {
    std::u16string name = U(data.cFileName);
    if (name == u"." || name == u"..") continue;
    entries.push_back({name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileW(h, &data));
  FindClose(h);
  return entries;
}

std::u16string ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    DWORD len = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (len < buffer.size()) return U(buffer.substr(0, len).c_str());
    buffer.resize(buffer.size() * 2);
  }
}

// shell32 is loaded for this one question and let go again: kept, it and the libraries it
// brings would hold a megabyte of the screen's memory for a path asked once.
std::u16string DocumentsFolder() {
  HMODULE shell = LoadSystemDll(L"shell32.dll");
  if (!shell) return std::u16string();
  const auto specialFolder = reinterpret_cast<decltype(&SHGetSpecialFolderPathW)>(
      reinterpret_cast<void*>(GetProcAddress(shell, "SHGetSpecialFolderPathW")));
  wchar_t path[MAX_PATH] = {0};
  const bool found = specialFolder && specialFolder(nullptr, path, CSIDL_PERSONAL, FALSE);
  FreeLibrary(shell);
  return found ? U(path) : std::u16string();
}

// The machine's own Windows folder: on a Remote Desktop host a program that were not
// terminal-server aware could be told a per-user one by GetWindowsDirectoryW, and the
// installer would then install into it and later delete from it.
std::u16string WindowsFolder() {
  wchar_t path[MAX_PATH + 1] = {0};
  UINT len = GetSystemWindowsDirectoryW(path, MAX_PATH + 1);
  if (len == 0 || len > MAX_PATH) return std::u16string();
  return U(path);
}

}  // namespace platform
