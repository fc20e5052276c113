// The forms' timers inside loops the program does not own: a message box shown from a
// timer's handler (as an MCI error is shown while the screen plays). A fast timer keeps
// ticking while the box is up, a timer started there ticks too, the fast timer closes the
// first box; in the second box the fast timer ends the program's loop, which ends the box.
// Prints "box1_ticks N started_ticks N box2_ticks N" and exits with the loop's exit code (3).
#include <windows.h>

#include <cstdio>

#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace {

HWND g_box = nullptr;

BOOL CALLBACK FindBox(HWND window, LPARAM) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (lstrcmpW(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  g_box = window;
  return FALSE;
}

HWND OpenBox() {
  g_box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, 0);
  return g_box;
}

}  // namespace

int wmain() {
  platform::Form form(platform::FormStyle{});
  platform::Timer* fast = form.AddTimer();
  platform::Timer* slow = form.AddTimer();
  platform::Timer* late = form.AddTimer();
  int box = 0;  // which box is up
  int ticks[3] = {0, 0, 0};
  int startedTicks = 0;

  fast->SetInterval(50);
  fast->OnTimer = [&] {
    if (box == 0) return;
    ++ticks[box];
    if (box == 1 && ticks[1] == 2) late->SetEnabled(true);
    if (box == 1 && ticks[1] >= 10 && startedTicks >= 3) {
      if (HWND open = OpenBox()) PostMessageW(open, WM_CLOSE, 0, 0);
    }
    if (box == 2 && ticks[2] == 5) platform::QuitMessageLoop(3);
  };
  late->SetInterval(30);
  late->OnTimer = [&] {
    if (box == 1) ++startedTicks;
  };
  slow->SetInterval(100);
  slow->OnTimer = [&] {
    if (box != 0) return;
    for (int shown = 1; shown <= 2; ++shown) {
      box = shown;
      MessageBoxW(nullptr, shown == 1 ? L"first" : L"second", L"timer_loops", MB_OK);
      box = 0;
    }
  };
  fast->SetEnabled(true);
  slow->SetEnabled(true);
  // Nothing ends a box that did not come.
  platform::Timer* guard = form.AddTimer();
  guard->SetInterval(20000);
  guard->OnTimer = [] { platform::QuitMessageLoop(1); };
  guard->SetEnabled(true);

  const int exitCode = platform::RunMessageLoop();
  std::printf("box1_ticks %d started_ticks %d box2_ticks %d\n", ticks[1], startedTicks, ticks[2]);
  return exitCode;
}
