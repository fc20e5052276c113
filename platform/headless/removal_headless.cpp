// Removal in the headless backend: empty folders are removed on the Linux file system (the
// path mapped as the file services map it); removals left for the restart are recorded as
// "RemoveAtRestart <path>" and the file stays. The running program's own file cannot be
// deleted, as on Windows.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/headless/headless_config.h"
#include "platform/headless/recorder.h"
#include "platform/system/removal.h"
#include "platform/text/text.h"

namespace platform {
namespace {

std::string LinuxPath(const std::u16string& path) {
  std::string p = ToUtf8(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

}  // namespace

bool RemoveEmptyFolder(const std::u16string& path) {
  if (!headless::InReadOnlyFolder(path) && rmdir(LinuxPath(path).c_str()) == 0) return true;
  struct stat st;
  return stat(LinuxPath(path).c_str(), &st) != 0;
}

bool DeleteFileWhenFree(const std::u16string& path, int) {
  struct stat st;
  // The running program's own file is in use, as on Windows, and cannot be deleted.
  const bool inUse = LinuxPath(path) == LinuxPath(headless::Config().executablePath);
  return (!inUse && !headless::InReadOnlyFolder(path) && unlink(LinuxPath(path).c_str()) == 0) ||
         stat(LinuxPath(path).c_str(), &st) != 0;
}

bool RemoveAtRestart(const std::u16string& path) {
  headless::Recorded().calls.push_back(u"RemoveAtRestart " + path);
  return true;
}

}  // namespace platform
