// Program entry of the screen saver on Windows: splits the command line the usual way
// and hands the arguments to the portable entry.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/entry.h"
#include "platform/directsound.h"
#include "platform/message_box.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // COM for the sound component starts with the first sound device (a screen without
  // effects never needs it, and starting it costs a noticeable part of the start-up); it
  // ends with the program.
  platform::ComApartmentUntilExit com;
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::u16string> args;
  for (int i = 1; argv && i < argc; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
  if (argv) LocalFree(argv);
  try {
    return RunScreenSaver(args);
  } catch (const platform::ProcessHalt& halt) {
    // A halt while the main form was being made: its objects have been unwound and freed.
    return halt.exitCode;
  }
}
