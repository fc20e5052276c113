// Storage of the headless configuration, and the test of its read-only folders.
#include "platform/headless/headless_config.h"
#include "platform/posix/file_limits.h"

namespace platform::headless {

HeadlessConfig& Config() {
  static HeadlessConfig config;
  // The POSIX file code sees the read-only folders and the free disk space a test sets; the
  // config is made before a test can set either.
  static const bool limitsSet = [] {
    posix::Limits().pathIsReadOnly = InReadOnlyFolder;
    posix::Limits().writableDiskBytes = &config.freeDiskBytes;
    return true;
  }();
  (void)limitsSet;
  return config;
}

void ResetConfig() { Config() = HeadlessConfig(); }

bool InReadOnlyFolder(const std::u16string& path) {
  const auto slashes = [](std::u16string p) {
    for (char16_t& c : p)
      if (c == u'\\') c = u'/';
    return p;
  };
  const std::u16string target = slashes(path);
  for (const std::u16string& folder : Config().readOnlyFolders) {
    const std::u16string base = slashes(folder);
    // The match must end at a slash or at the path's own end, so folder "C:\Win" covers
    // "C:\Win\a.ini" but not "C:\Windows". A path shorter than the folder already fails the
    // compare, which keeps the index in range.
    if (target.compare(0, base.size(), base) == 0 && (target.size() == base.size() || target[base.size()] == u'/'))
      return true;
  }
  return false;
}

}  // namespace platform::headless
