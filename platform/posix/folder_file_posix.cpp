// Reading a file that must be the one in a folder, on a POSIX system: the last part of the
// path may not be a symbolic link (O_NOFOLLOW), the opened file must be a plain file, and
// its real path, every link on the way resolved, must lie below the folder's real path and
// still name the opened file. POSIX has no sharing modes; what is read is read through the
// one descriptor, so a later change of the file cannot reach the bytes returned.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>

#include "platform/system/files.h"
#include "platform/posix/native_path.h"

namespace platform {
namespace {

std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return std::string();
  std::string result(real);
  free(real);
  return result;
}

bool ReadWhole(int fd, std::string& out, size_t size) {
  try {
    out.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  size_t done = 0;
  while (done < size) {
    const ssize_t got = pread(fd, &out[done], size - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

FolderFileRead ReadFileInFolder(const std::u16string& path, const std::u16string& folder, std::string& out,
                                size_t maxBytes) {
  out.clear();
  const std::string native = posix::NativePath(path);
  const int fd = open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FolderFileRead::Missing : FolderFileRead::Refused;
  FolderFileRead result = FolderFileRead::Refused;
  struct stat opened, named;
  std::string real = RealPath(native), base = RealPath(posix::NativePath(folder));
  if (!base.empty() && base.back() != '/') base += '/';
  if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && static_cast<uint64_t>(opened.st_size) <= maxBytes &&
      !real.empty() && base.size() > 1 && real.compare(0, base.size(), base) == 0 &&
      stat(real.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
      ReadWhole(fd, out, static_cast<size_t>(opened.st_size)))
    result = FolderFileRead::Read;
  close(fd);
  if (result != FolderFileRead::Read) out.clear();
  return result;
}

}  // namespace platform
