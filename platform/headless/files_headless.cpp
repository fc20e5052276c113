// What the headless backend adds to the POSIX file code: the special folders, the
// read-only folders and the free disk space a test configures.
#include "platform/system/files.h"
#include "platform/headless/headless_config.h"
#include "platform/posix/file_limits.h"

namespace platform {

namespace posix {
bool PathIsReadOnly(const std::u16string& path) { return headless::InReadOnlyFolder(path); }
uint64_t& WritableDiskBytes() { return headless::Config().freeDiskBytes; }
}  // namespace posix

std::u16string ExecutablePath() { return headless::Config().executablePath; }
std::u16string DocumentsFolder() { return headless::Config().documentsFolder; }
std::u16string WindowsFolder() { return headless::Config().windowsFolder; }

}  // namespace platform
