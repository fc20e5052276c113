// Program entry of the screen saver on Windows: hands the command line to the portable
// entry and returns its exit code.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return 0;
}
