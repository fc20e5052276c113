// What the headless backend adds to the POSIX file code: the special folders, the
// read-only folders and the free disk space a test configures.
#include "platform/system/files.h"
#include "platform/headless/headless_config.h"

namespace platform {

std::u16string ExecutablePath() { return headless::Config().executablePath; }
std::u16string DocumentsFolder() { return headless::Config().documentsFolder; }
std::u16string WindowsFolder() { return headless::Config().windowsFolder; }

}  // namespace platform
