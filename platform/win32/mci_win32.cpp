// MCI command strings on Windows. winmm is found when the first command is sent: imported,
// it would be loaded (with msacm32) into every start of the screen, which needs it only
// for background music.
#include <windows.h>
#include <mmsystem.h>

#include <vector>

#include "platform/system/mci.h"
#include "platform/win32/late_bound.h"

namespace platform {
namespace {

// Exported by winmm but not declared by the MinGW headers.
using MciExecuteFunction = BOOL(WINAPI*)(LPCSTR command);

decltype(&mciSendStringA) SendString() {
  static const auto send = LateBound<decltype(&mciSendStringA)>(L"winmm.dll", "mciSendStringA");
  return send;
}

}  // namespace

int MciSendString(const std::string& ansiCommand, std::string* ansiReturn, unsigned returnCapacity) {
  const auto send = SendString();
  if (!send) return MCIERR_CANNOT_LOAD_DRIVER;
  if (!ansiReturn) return static_cast<int>(send(ansiCommand.c_str(), nullptr, 0, nullptr));
  std::vector<char> buffer(returnCapacity + 1, '\0');
  MCIERROR rc = send(ansiCommand.c_str(), buffer.data(), returnCapacity, nullptr);
  *ansiReturn = buffer.data();
  return static_cast<int>(rc);
}

bool MciExecute(const std::string& ansiCommand) {
  static const auto execute = LateBound<MciExecuteFunction>(L"winmm.dll", "mciExecute");
  return execute && execute(ansiCommand.c_str()) != FALSE;
}

}  // namespace platform
