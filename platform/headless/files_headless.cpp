// The headless backend's side of the POSIX file services: the special folders, the
// read-only folders and the free disk space all come from the test configuration.
#include "platform/files.h"
#include "platform/headless/headless_config.h"
#include "platform/posix/file_policy.h"

namespace platform {

std::u16string ExecutablePath() { return headless::Config().executablePath; }
std::u16string DocumentsFolder() { return headless::Config().documentsFolder; }
std::u16string WindowsFolder() { return headless::Config().windowsFolder; }

namespace posix {
bool InReadOnlyFolder(const std::u16string& path) { return headless::InReadOnlyFolder(path); }
uint64_t& FreeDiskBytes() { return headless::Config().freeDiskBytes; }
void FilesChanged() {}
}  // namespace posix

}  // namespace platform
