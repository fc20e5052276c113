// Test driver for the installer's window under Wine: clicks a button of a top-level window
// by its caption, and reads and answers message boxes.
//
//   installer_driver click   --title T --button CAPTION [--timeout S]
//       waits for the visible window titled T, finds its child button captioned CAPTION and
//       posts BM_CLICK to it (posted, so a modal box the click opens does not block us)
//   installer_driver message --title T [--timeout S] [--keep | --answer yes|no]
//       waits for a visible message box titled T, prints its text on one line ("\r" and "\n"
//       written as those two characters) and, unless --keep, presses its OK button (or the
//       button --answer names)
//   installer_driver dpi --title T --dpi N --rect L,T,R,B
//       sends the visible window titled T what Windows sends when it is moved onto a monitor
//       of N DPI (WM_DPICHANGED with the suggested window rectangle), the rectangle placed
//       in the window's own process, where the message's pointer must point; prints the
//       window's rectangle afterwards
//
// Exit code 0 on success, 1 when nothing matched within the timeout, 2 on bad usage.
#include "driver_common.h"

#include <string>
#include <vector>

namespace {

using e2e::PrintLine;

struct Options {
  std::wstring command, title, button, answer, rect;
  int dpi = 0;
  double timeoutSeconds = 30;
  bool keep = false;
};

int Usage(const std::wstring& problem) {
  PrintLine(L"installer_driver: " + problem);
  PrintLine(L"usage: installer_driver click --title T --button CAPTION [--timeout S] | "
            L"message --title T [--timeout S] [--keep | --answer yes|no] | dpi --title T --dpi N --rect L,T,R,B");
  return 2;
}

std::wstring Escaped(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    if (c == L'\r') out += L"\\r";
    else if (c == L'\n') out += L"\\n";
    else out += c;
  }
  return out;
}

std::wstring TextOf(HWND window) {
  int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int n = GetWindowTextW(window, &text[0], length + 1);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text;
}

// Waits until `find` returns a window, polling every 100 ms.
template <typename Find>
HWND WaitFor(double timeoutSeconds, Find find) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutSeconds * 1000);
  for (;;) {
    if (HWND found = find()) return found;
    if (GetTickCount64() >= deadline) return nullptr;
    Sleep(100);
  }
}

HWND VisibleTopLevel(const std::wstring& title, const std::wstring& cls) {
  e2e::WindowFilter filter;
  filter.title = title;
  filter.cls = cls;
  filter.visibleOnly = true;
  auto found = e2e::FindTopLevel(filter);
  return found.empty() ? nullptr : found[0].window;
}

int Click(const Options& options) {
  HWND button = WaitFor(options.timeoutSeconds, [&]() -> HWND {
    HWND window = VisibleTopLevel(options.title, L"");
    if (!window) return nullptr;
    for (HWND child : e2e::ChildWindows(window)) {
      if (TextOf(child) == options.button && IsWindowVisible(child) && IsWindowEnabled(child)) return child;
    }
    return nullptr;
  });
  if (!button) {
    PrintLine(L"installer_driver: no enabled button \"" + options.button + L"\" in a window \"" + options.title +
              L"\" within the timeout");
    return 1;
  }
  PostMessageW(button, BM_CLICK, 0, 0);
  PrintLine(L"clicked " + e2e::Format(e2e::Describe(button)));
  return 0;
}

int Message(const Options& options) {
  HWND box = WaitFor(options.timeoutSeconds, [&] { return VisibleTopLevel(options.title, L"#32770"); });
  if (!box) {
    PrintLine(L"installer_driver: no message box \"" + options.title + L"\" within the timeout");
    return 1;
  }
  // The text is the static control with the longest caption (the icon's static has none).
  std::wstring text;
  for (HWND child : e2e::ChildWindows(box)) {
    wchar_t cls[64] = {0};
    GetClassNameW(child, cls, 64);
    if (e2e::Lower(cls) != L"static") continue;
    std::wstring candidate = TextOf(child);
    if (candidate.size() > text.size()) text = candidate;
  }
  PrintLine(Escaped(text));
  if (!options.keep) {
    const int id = options.answer == L"yes" ? IDYES : options.answer == L"no" ? IDNO : IDOK;
    HWND button = GetDlgItem(box, id);
    if (button) PostMessageW(button, BM_CLICK, 0, 0);
    else PostMessageW(box, WM_COMMAND, id, 0);
  }
  return 0;
}

int ChangeDpi(const Options& options) {
  RECT suggested;
  if (swscanf(options.rect.c_str(), L"%ld,%ld,%ld,%ld", &suggested.left, &suggested.top, &suggested.right,
              &suggested.bottom) != 4 || options.dpi <= 0)
    return Usage(L"dpi needs --dpi N and --rect L,T,R,B");
  HWND window = WaitFor(options.timeoutSeconds, [&] { return VisibleTopLevel(options.title, L""); });
  if (!window) {
    PrintLine(L"installer_driver: no window \"" + options.title + L"\" within the timeout");
    return 1;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
  void* remote = process ? VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE) : nullptr;
  if (!remote || !WriteProcessMemory(process, remote, &suggested, sizeof(RECT), nullptr)) {
    PrintLine(L"installer_driver: cannot place the rectangle in process " + e2e::Num(pid));
    return 1;
  }
  DWORD_PTR result = 0;
  const WPARAM dpi = MAKEWPARAM(options.dpi, options.dpi);
  const bool sent = SendMessageTimeoutW(window, 0x02E0 /* WM_DPICHANGED */, dpi, reinterpret_cast<LPARAM>(remote),
                                        SMTO_ABORTIFHUNG, 10000, &result) != 0;
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  if (!sent) {
    PrintLine(L"installer_driver: WM_DPICHANGED not delivered, error " + e2e::Num(GetLastError()));
    return 1;
  }
  PrintLine(e2e::Format(e2e::Describe(window)));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args = e2e::Arguments(argc, argv);
  if (args.empty()) return Usage(L"no command");
  Options options;
  options.command = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    const std::wstring& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == L"--title" && hasValue) options.title = args[++i];
    else if (a == L"--button" && hasValue) options.button = args[++i];
    else if (a == L"--timeout" && hasValue) options.timeoutSeconds = _wtof(args[++i].c_str());
    else if (a == L"--keep") options.keep = true;
    else if (a == L"--answer" && hasValue) options.answer = args[++i];
    else if (a == L"--dpi" && hasValue) options.dpi = _wtoi(args[++i].c_str());
    else if (a == L"--rect" && hasValue) options.rect = args[++i];
    else return Usage(L"bad argument " + a);
  }
  if (options.title.empty()) return Usage(L"--title is needed");
  if (options.command == L"click") return options.button.empty() ? Usage(L"--button is needed") : Click(options);
  if (options.command == L"message") return Message(options);
  if (options.command == L"dpi") return ChangeDpi(options);
  return Usage(L"unknown command " + options.command);
}
