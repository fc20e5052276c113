// The system services of the Linux program that lie outside the six interfaces: the clock
// the play is seeded from, the program's own file, the primary screen.
#include <time.h>

#include <cstdint>
#include <cstdio>

#include "platform/forms/application.h"
#include "platform/backend.h"
#include "platform/system/files.h"
#include "platform/linux/xdg_paths.h"
#include "platform/posix/file_limits.h"
#include "platform/system/system.h"
#include "platform/text/text.h"

namespace platform {

uint64_t ClockMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec / 1000000);
}

Size PrimaryScreenSize() {
  const Rect bounds = DesktopServices().Monitors().front().bounds;
  return Size{bounds.width, bounds.height};
}

// The screen saver has no application window or input method of its own to hide.
void HideApplicationWindow() {}
void TurnOffInputMethod() {}

std::u16string ExecutablePath() { return FromUtf8(xdg::ExecutableFile()); }

namespace posix {
// The system's own rights and disk limits decide.
bool PathIsReadOnly(const std::u16string&) { return false; }
uint64_t& WritableDiskBytes() {
  static uint64_t unlimited = UINT64_MAX;
  return unlimited;
}
}  // namespace posix

}  // namespace platform
