// Test driver: plays the host of a screen saver's preview. It makes a visible host window
// (a borderless child of a frame, like the little monitor of the display settings), starts the
// screen saver with "/p <host handle>", and checks that the preview window is a child of the
// host at (0, 0) with the host's window size, visible, and that the program shows no top-level
// window. Then it destroys the host and checks that the screen saver process ends.
//
//   preview_host <program> [--size WxH] [--pos X,Y] [--border] [--args "/p {hwnd}"]
//                [--hold MS] [--timeout S] [--keep]
//
// --args gives the arguments ({hwnd} becomes the host's handle in decimal); --border gives the
// host a one-pixel border, so that its window size differs from its client size; --hold keeps
// everything on the screen for that long after the checks (for screenshots); --keep leaves the
// host alive at the end instead of destroying it (the process-end check is skipped).
// Prints "ok - ..." or "FAIL - ..." per check; exit code 0 when all passed, 1 when any failed,
// 2 when the test could not be set up.
#include "driver_common.h"

#include <string>
#include <vector>

namespace {

using e2e::PrintLine;

// The host is magenta so that a screenshot shows plainly where the preview is not drawn.
// (Wine does not show the drawing of a child window that belongs to another process, so
// the picture itself cannot be checked here.)
const COLORREF kHostColour = RGB(255, 0, 255);

int g_passed = 0;
int g_failed = 0;

void Check(bool ok, const std::wstring& what, const std::wstring& detail = std::wstring()) {
  if (ok) {
    ++g_passed;
    PrintLine(L"ok - " + what);
  } else {
    ++g_failed;
    PrintLine(L"FAIL - " + what + (detail.empty() ? L"" : L" (" + detail + L")"));
  }
}

// Runs the message loop for a while, returning early when the handle is signalled.
bool PumpFor(DWORD milliseconds, HANDLE wait = nullptr) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    DWORD left = static_cast<DWORD>(deadline - now);
    DWORD count = wait != nullptr ? 1 : 0;
    DWORD r = MsgWaitForMultipleObjects(count, wait != nullptr ? &wait : nullptr, FALSE, left,
                                        QS_ALLINPUT);
    if (wait != nullptr && r == WAIT_OBJECT_0) return true;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

HWND FindPreview(HWND host, DWORD pid) {
  for (HWND child : e2e::ChildWindows(host)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(child, &owner);
    if (owner == pid) return child;
  }
  return nullptr;
}

bool ParsePair(const std::wstring& text, wchar_t separator, int& a, int& b) {
  size_t at = text.find(separator);
  if (at == std::wstring::npos) return false;
  long long x = 0, y = 0;
  if (!e2e::ParseNumber(text.substr(0, at), x) || !e2e::ParseNumber(text.substr(at + 1), y)) {
    return false;
  }
  a = static_cast<int>(x);
  b = static_cast<int>(y);
  return true;
}

std::wstring ReplaceAll(std::wstring text, const std::wstring& from, const std::wstring& to) {
  for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

HWND MakeHost(int x, int y, int width, int height, bool border, HWND& frame) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW frameClass{};
  frameClass.lpfnWndProc = DefWindowProcW;
  frameClass.hInstance = instance;
  frameClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  frameClass.lpszClassName = L"PomuPreviewHostFrame";
  RegisterClassW(&frameClass);
  WNDCLASSW hostClass{};
  hostClass.lpfnWndProc = DefWindowProcW;
  hostClass.hInstance = instance;
  hostClass.hbrBackground = CreateSolidBrush(kHostColour);
  hostClass.lpszClassName = L"PomuPreviewHost";
  RegisterClassW(&hostClass);

  RECT outer{0, 0, width + 40, height + 40};
  AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
  frame = CreateWindowW(L"PomuPreviewHostFrame", L"preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        x, y, outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                        instance, nullptr);
  if (frame == nullptr) return nullptr;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | (border ? WS_BORDER : 0);
  return CreateWindowW(L"PomuPreviewHost", L"", style, 20, 20, width, height, frame, nullptr,
                       instance, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args = e2e::Arguments(argc, argv);
  if (args.empty()) {
    PrintLine(L"usage: preview_host <program> [--size WxH] [--pos X,Y] [--border] "
              L"[--args \"/p {hwnd}\"] [--hold MS] [--timeout S] [--keep]");
    return 2;
  }
  std::wstring program = args[0];
  std::wstring programArgs = L"/p {hwnd}";
  int width = 152, height = 112, x = 100, y = 100;
  long long holdMs = 0, timeoutS = 20;
  bool border = false, keep = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::wstring& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == L"--size" && hasValue && ParsePair(args[i + 1], L'x', width, height)) {
      ++i;
    } else if (a == L"--pos" && hasValue && ParsePair(args[i + 1], L',', x, y)) {
      ++i;
    } else if (a == L"--args" && hasValue) {
      programArgs = args[++i];
    } else if (a == L"--hold" && hasValue && e2e::ParseNumber(args[i + 1], holdMs)) {
      ++i;
    } else if (a == L"--timeout" && hasValue && e2e::ParseNumber(args[i + 1], timeoutS)) {
      ++i;
    } else if (a == L"--border") {
      border = true;
    } else if (a == L"--keep") {
      keep = true;
    } else {
      PrintLine(L"preview_host: bad argument " + a);
      return 2;
    }
  }

  HWND frame = nullptr;
  HWND host = MakeHost(x, y, width, height, border, frame);
  if (host == nullptr) {
    PrintLine(L"preview_host: cannot create the host window");
    return 2;
  }
  PumpFor(300);
  RECT hostRect;
  GetWindowRect(host, &hostRect);
  const int hostWidth = hostRect.right - hostRect.left;
  const int hostHeight = hostRect.bottom - hostRect.top;
  PrintLine(L"host " + e2e::Format(e2e::Describe(host)));

  std::wstring commandLine =
      L"\"" + program + L"\" " + ReplaceAll(programArgs, L"{hwnd}", e2e::HandleNum(host));
  PrintLine(L"starting " + commandLine);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
  mutableLine.push_back(L'\0');
  if (!CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    PrintLine(L"preview_host: cannot start the program, error " + e2e::Num(GetLastError()));
    return 2;
  }

  // Wait for the preview window, keeping the host responsive: the preview's set-up sends
  // messages to the host's thread (ShowWindow, SetParent).
  HWND preview = nullptr;
  bool exitedEarly = false;
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutS) * 1000;
  while (preview == nullptr && GetTickCount64() < deadline) {
    if (PumpFor(100, process.hProcess)) {
      exitedEarly = true;
      break;
    }
    preview = FindPreview(host, process.dwProcessId);
  }
  Check(preview != nullptr, L"a window of the program appears inside the host",
        exitedEarly ? L"the program ended first" : L"none within the timeout");

  if (preview != nullptr) {
    PumpFor(1000);  // let it take its final size and paint
    e2e::WindowInfo info = e2e::Describe(preview);
    PrintLine(L"preview " + e2e::Format(info));
    Check(GetParent(preview) == host, L"the preview's parent is the host",
          L"parent " + e2e::HandleNum(GetParent(preview)));
    Check((info.style & WS_CHILD) != 0 && (info.style & WS_POPUP) == 0,
          L"the preview is a child window, not a pop-up", L"style " + e2e::Hex(info.style));
    POINT topLeft{info.rect.left, info.rect.top};
    ScreenToClient(host, &topLeft);
    Check(topLeft.x == 0 && topLeft.y == 0, L"the preview sits at (0, 0) of the host",
          L"at " + e2e::Num(topLeft.x) + L"," + e2e::Num(topLeft.y));
    Check(info.Width() == hostWidth && info.Height() == hostHeight,
          L"the preview has the host's window size " + e2e::Num(hostWidth) + L"x" +
              e2e::Num(hostHeight),
          L"is " + e2e::Num(info.Width()) + L"x" + e2e::Num(info.Height()));
    Check(info.visible, L"the preview is visible");

    std::vector<std::wstring> stray;
    for (HWND top : e2e::TopLevelWindows()) {
      e2e::WindowInfo t = e2e::Describe(top);
      if (t.pid == process.dwProcessId && t.visible) stray.push_back(e2e::Format(t));
    }
    Check(stray.empty(), L"the program shows no top-level window",
          stray.empty() ? L"" : stray.front());
  }

  if (holdMs > 0) PumpFor(static_cast<DWORD>(holdMs));

  if (!keep) {
    DestroyWindow(host);
    bool ended = WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0 ||
                 PumpFor(10000, process.hProcess);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    Check(ended, L"the program ends when the host is destroyed",
          L"still running after 10 s");
    if (ended) PrintLine(L"exit code " + e2e::Num(code));
    if (!ended) TerminateProcess(process.hProcess, 1);
    DestroyWindow(frame);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  PrintLine(L"preview_host: " + e2e::Num(g_passed) + L" passed, " + e2e::Num(g_failed) +
            L" failed");
  return g_failed == 0 ? 0 : 1;
}
