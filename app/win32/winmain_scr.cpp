// Program entry of the screen saver on Windows: splits the command line by the system's
// rules (see command_line.h for why not with its splitter), reads the launch request from
// the arguments and hands it to the portable entry.
#include <windows.h>

#include <string>
#include <vector>

#include "app/entry.h"
#include "app/win32/launch_request_win32.h"
#include "platform/system/command_line.h"
#include "platform/system/directsound.h"
#include "platform/forms/message_box.h"
#include "platform/win32/late_bound.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything can load a DLL: the screen saver's folder is not searched for any.
  platform::RestrictDllSearchToSystemFolder();
  // COM for the sound component starts with the first sound device (a screen without
  // effects never needs it, and starting it costs a noticeable part of the start-up); it
  // ends with the program.
  platform::ComApartmentUntilExit com;
  const std::vector<std::u16string> args =
      platform::CommandLineArguments(reinterpret_cast<const char16_t*>(GetCommandLineW()));
  try {
    return RunLaunchRequest(WindowsLaunchRequest(args));
  } catch (const platform::ProcessHalt& halt) {
    // A halt while the main form was being made: its objects have been unwound and freed.
    return halt.exitCode;
  }
}
