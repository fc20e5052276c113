// MCI command strings on Windows, in UTF-16 (mciSendStringW). winmm is found when the first command is sent: imported,
// it would be loaded (with msacm32) into every start of the screen, which needs it only
// for background music.
#include <windows.h>
#include <mmsystem.h>

#include <vector>

#include "platform/system/mci.h"
#include "platform/text/text.h"
#include "platform/win32/late_bound.h"
#include "platform/win32/win32_helpers.h"

namespace platform {
namespace {

// Exported by winmm but not declared by the MinGW headers.
using MciExecuteFunction = BOOL(WINAPI*)(LPCSTR command);

decltype(&mciSendStringW) SendString() {
  static const auto send = LateBound<decltype(&mciSendStringW)>(L"winmm.dll", "mciSendStringW");
  return send;
}

}  // namespace

int MciSendString(const std::u16string& command, std::u16string* answer, unsigned returnCapacity) {
  const auto send = SendString();
  if (!send) return MCIERR_CANNOT_LOAD_DRIVER;
  if (!answer) return static_cast<int>(send(Wide(command), nullptr, 0, nullptr));
  std::vector<wchar_t> buffer(returnCapacity + 1, L'\0');
  MCIERROR rc = send(Wide(command), buffer.data(), returnCapacity, nullptr);
  *answer = reinterpret_cast<const char16_t*>(buffer.data());
  return static_cast<int>(rc);
}

bool MciExecute(const std::u16string& command) {
  static const auto execute = LateBound<MciExecuteFunction>(L"winmm.dll", "mciExecute");
  return execute && execute(ToAnsi(command).c_str()) != FALSE;
}

}  // namespace platform
