// MCI command strings on Windows.
#include <windows.h>
#include <mmsystem.h>

#include <vector>

#include "platform/mci.h"

// Exported by winmm but not declared by the MinGW headers.
extern "C" BOOL WINAPI mciExecute(LPCSTR command);

namespace platform {

int MciSendString(const std::string& ansiCommand, std::string* ansiReturn, unsigned returnCapacity) {
  if (!ansiReturn) return static_cast<int>(mciSendStringA(ansiCommand.c_str(), nullptr, 0, nullptr));
  std::vector<char> buffer(returnCapacity + 1, '\0');
  MCIERROR rc = mciSendStringA(ansiCommand.c_str(), buffer.data(), returnCapacity, nullptr);
  *ansiReturn = buffer.data();
  return static_cast<int>(rc);
}

bool MciExecute(const std::string& ansiCommand) { return mciExecute(ansiCommand.c_str()) != FALSE; }

}  // namespace platform
