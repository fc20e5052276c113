// File services on a POSIX system, for every backend that runs on one (the headless test
// backend, a Linux or browser build): the Windows-style path is mapped onto the POSIX file
// system by turning backslashes into slashes. What the backend adds (folders it keeps
// read-only, a limit on disk space) comes from platform/posix/file_limits.h; the special
// folders (ExecutablePath, DocumentsFolder, WindowsFolder) are the backend's own.
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <fstream>
#include <new>

#include "platform/system/files.h"
#include "platform/posix/file_limits.h"
#include "platform/posix/native_path.h"
#include "platform/text/text.h"

namespace platform {

using posix::NativePath;

bool FileExists(const std::u16string& path) {
  struct stat st;
  return stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::u16string& path) {
  struct stat st;
  return stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectories(const std::u16string& path) {
  if (posix::PathIsReadOnly(path)) return DirectoryExists(path);
  std::string p = NativePath(path);
  for (size_t i = 1; i <= p.size(); ++i) {
    if (i == p.size() || p[i] == '/') {
      std::string part = p.substr(0, i);
      mkdir(part.c_str(), 0777);
    }
  }
  return DirectoryExists(path);
}

bool ReadFileBytes(const std::u16string& path, std::string& out, size_t maxBytes) {
  out.clear();
  if (!FileExists(path)) return false;
  std::ifstream in(NativePath(path), std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0 || static_cast<unsigned long long>(size) > maxBytes) return false;
  in.seekg(0);
  try {
    out.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return false;  // no memory for it: the file reads as unreadable
  }
  if (size > 0 && !in.read(&out[0], size)) {
    out.clear();
    return false;
  }
  return true;
}

FileReader::FileReader(const std::u16string& path) {
  const int fd = open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return;
  }
  handle_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
}

FileReader::~FileReader() {
  if (IsOpen()) close(static_cast<int>(handle_));
}

bool FileReader::ReadAt(uint64_t offset, void* into, size_t bytes) {
  if (!IsOpen() || offset > size_ || bytes > size_ - offset) return false;
  char* out = static_cast<char*>(into);
  while (bytes > 0) {
    const ssize_t got = pread(static_cast<int>(handle_), out, bytes, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    offset += static_cast<uint64_t>(got);
    bytes -= static_cast<size_t>(got);
  }
  return true;
}

MappedFile::MappedFile(const std::u16string& path, size_t maxBytes) {
  int fd = open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
      static_cast<unsigned long long>(st.st_size) <= maxBytes) {
    void* view = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (view != MAP_FAILED) {
      data_ = static_cast<const char*>(view);
      size_ = static_cast<size_t>(st.st_size);
    }
  }
  close(fd);
}

MappedFile::~MappedFile() {
  if (data_) munmap(const_cast<char*>(data_), size_);
}

namespace {

// Writes all bytes to the descriptor, drawing on the backend's free disk space; false as
// soon as a write fails or the disk is full.
bool WriteAll(int fd, const std::string& bytes) {
  uint64_t& freeBytes = posix::WritableDiskBytes();
  size_t done = 0;
  while (done < bytes.size()) {
    size_t chunk = std::min<size_t>(bytes.size() - done, 1u << 20);
    bool full = freeBytes < chunk;
    if (full) chunk = static_cast<size_t>(freeBytes);
    ssize_t written = chunk > 0 ? write(fd, bytes.data() + done, chunk) : 0;
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(written);
    if (freeBytes != UINT64_MAX) freeBytes -= static_cast<uint64_t>(written);
    if (full) return false;
  }
  return true;
}

// A new, empty file beside `target` under a name no other write uses; its path in `temp`.
int CreateTemporaryBeside(const std::string& target, std::string& temp) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target + ".~" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".tmp";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Puts the bytes in a temporary file beside the target and moves it over the target, so the
// target is either the old file or the new one, never a part of either.
bool ReplaceFile(const std::string& target, const std::string& bytes, bool failIfExists) {
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists && (failIfExists || !S_ISREG(st.st_mode) || access(target.c_str(), W_OK) != 0)) return false;
  std::string temp;
  int fd = CreateTemporaryBeside(target, temp);
  if (fd < 0) return false;
  // The new file keeps the permissions of the one it replaces.
  bool ok = WriteAll(fd, bytes) && (!exists || fchmod(fd, st.st_mode & 07777) == 0) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok && failIfExists) {
    // link() refuses an existing name, so a file that appeared meanwhile is not replaced.
    ok = link(temp.c_str(), target.c_str()) == 0;
    unlink(temp.c_str());
    return ok;
  }
  if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace

bool WriteFileBytes(const std::u16string& path, const std::string& bytes) {
  if (path.empty()) return false;  // no file: nothing may go to the current folder instead
  if (posix::PathIsReadOnly(path)) return false;
  return ReplaceFile(NativePath(path), bytes, /*failIfExists=*/false);
}

bool AppendFileBytes(const std::u16string& path, const std::string& bytes) {
  if (posix::PathIsReadOnly(path)) return false;
  int fd = open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  if (!ok && done > 0) {
    // Cut off the piece that did get written, back to the earlier end.
    int cut = ftruncate(fd, st.st_size);
    (void)cut;
  }
  return close(fd) == 0 && ok;
}

bool CopyFileTo(const std::u16string& from, const std::u16string& to, bool failIfExists) {
  if (to.empty()) return false;
  std::string bytes;
  if (posix::PathIsReadOnly(to) || !ReadFileBytes(from, bytes, static_cast<size_t>(-1))) return false;
  return ReplaceFile(NativePath(to), bytes, failIfExists);
}

bool DeleteFileAt(const std::u16string& path) {
  return !posix::PathIsReadOnly(path) && std::remove(NativePath(path).c_str()) == 0;
}

std::vector<DirectoryEntry> ListDirectory(const std::u16string& folder) {
  std::vector<DirectoryEntry> entries;
  std::string base = NativePath(folder);
  DIR* dir = opendir(base.c_str());
  if (!dir) return entries;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    bool isDir = stat((base + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries.push_back({FromUtf8(name), isDir});
  }
  closedir(dir);
  return entries;
}

}  // namespace platform
