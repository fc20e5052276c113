// The POSIX file code's own limits: none unless a backend sets them (see file_limits.h).
#include "platform/posix/file_limits.h"

namespace platform::posix {

FileLimits& Limits() {
  static FileLimits limits;
  return limits;
}

bool PathIsReadOnly(const std::u16string& path) { return Limits().pathIsReadOnly && Limits().pathIsReadOnly(path); }

uint64_t& WritableDiskBytes() {
  static uint64_t unlimited;
  if (Limits().writableDiskBytes) return *Limits().writableDiskBytes;
  unlimited = UINT64_MAX;  // a caller that drew on it finds no limit again
  return unlimited;
}

}  // namespace platform::posix
