// The free functions of the contract for the Linux program (platform/backend.h) and
// the special folders of platform/system/files.h: paths are the POSIX desktop's own, with
// '/'; there is no application window or input method to hide, and no Windows folder.
#include <cstdlib>

#include "platform/backend.h"
#include "platform/linux/xdg_paths.h"
#include "platform/system/files.h"
#include "platform/text/text.h"

namespace platform {

char16_t PathSeparator() { return u'/'; }

void HideApplicationWindow() {}
void TurnOffInputMethod() {}

std::u16string ExecutablePath() { return FromUtf8(xdg::ExecutableFile()); }

std::u16string DocumentsFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? FromUtf8(home) : std::u16string();
}

// A Linux desktop has no Windows folder; nothing the screen does needs one.
std::u16string WindowsFolder() { return std::u16string(); }

}  // namespace platform
