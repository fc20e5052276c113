// Test driver: lists, waits for, closes and sends messages to top-level windows, so that
// end-to-end scripts can see what a program under Wine put on the screen.
//
//   wininfo list    [filter] [--children]   one line per matching window; exit 1 when none
//   wininfo wait    [filter] [--gone] [--timeout S]   until a match exists (or none does)
//   wininfo close   [filter]                posts WM_CLOSE to every match
//   wininfo send    [filter] MSG WPARAM LPARAM   SendMessage to the first match, prints result=N
//   wininfo metrics                         prints the primary screen size and code page
//   wininfo cursor                          prints whether the cursor shows, and where
//
// filter: --title T  --class C  --name N (title or class)  --exe FILE  --hwnd H  --visible
// Each window line holds hwnd (decimal), pid, exe, class, title, rect=l,t,r,b, pos, size,
// client, style, exstyle, visible, parent, owner and taskbar (1 when it would get a button).
#include "driver_common.h"

#include <string>
#include <vector>

namespace {

using e2e::PrintLine;

int Usage(const std::wstring& problem) {
  PrintLine(L"wininfo: " + problem);
  PrintLine(L"usage: wininfo list|wait|close|send|metrics|cursor [--title T] [--class C] [--name N] "
            L"[--exe FILE] [--hwnd H] [--visible] [--children] [--gone] [--timeout S] "
            L"[MSG WPARAM LPARAM]");
  return 2;
}

struct Options {
  std::wstring command;
  e2e::WindowFilter filter;
  bool children = false;
  bool gone = false;
  double timeoutSeconds = 30;
  std::vector<std::wstring> rest;
};

bool ParseOptions(const std::vector<std::wstring>& args, Options& options, std::wstring& problem) {
  if (args.empty()) {
    problem = L"no command";
    return false;
  }
  options.command = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    const std::wstring& a = args[i];
    auto value = [&](std::wstring& into) {
      if (i + 1 >= args.size()) {
        problem = a + L" needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::wstring text;
    if (a == L"--title") {
      if (!value(options.filter.title)) return false;
    } else if (a == L"--class") {
      if (!value(options.filter.cls)) return false;
    } else if (a == L"--name") {
      if (!value(options.filter.name)) return false;
    } else if (a == L"--exe") {
      if (!value(options.filter.exe)) return false;
    } else if (a == L"--hwnd") {
      long long handle = 0;
      if (!value(text) || !e2e::ParseNumber(text, handle)) {
        if (problem.empty()) problem = L"--hwnd needs a number";
        return false;
      }
      options.filter.window = reinterpret_cast<HWND>(static_cast<intptr_t>(handle));
    } else if (a == L"--timeout") {
      if (!value(text)) return false;
      options.timeoutSeconds = _wtof(text.c_str());
    } else if (a == L"--visible") {
      options.filter.visibleOnly = true;
    } else if (a == L"--children") {
      options.children = true;
    } else if (a == L"--gone") {
      options.gone = true;
    } else if (a.size() > 2 && a.compare(0, 2, L"--") == 0) {
      problem = L"unknown option " + a;
      return false;
    } else {
      options.rest.push_back(a);
    }
  }
  return true;
}

void PrintWindows(const std::vector<e2e::WindowInfo>& windows, bool children) {
  for (const auto& info : windows) {
    PrintLine(e2e::Format(info));
    if (!children) continue;
    for (HWND child : e2e::ChildWindows(info.window)) {
      PrintLine(L"  child " + e2e::Format(e2e::Describe(child)));
    }
  }
}

int List(const Options& options) {
  auto found = e2e::FindTopLevel(options.filter);
  PrintWindows(found, options.children);
  return found.empty() ? 1 : 0;
}

int Wait(const Options& options) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(options.timeoutSeconds * 1000);
  for (;;) {
    auto found = e2e::FindTopLevel(options.filter);
    if (options.gone ? found.empty() : !found.empty()) {
      PrintWindows(found, options.children);
      return 0;
    }
    if (GetTickCount64() >= deadline) {
      PrintLine(options.gone ? L"wininfo: windows still present after the timeout:"
                             : L"wininfo: no matching window within the timeout");
      PrintWindows(found, false);
      return 1;
    }
    Sleep(100);
  }
}

int Close(const Options& options) {
  auto found = e2e::FindTopLevel(options.filter);
  for (const auto& info : found) PostMessageW(info.window, WM_CLOSE, 0, 0);
  PrintWindows(found, false);
  return found.empty() ? 1 : 0;
}

int Send(const Options& options) {
  if (options.rest.size() != 3) return Usage(L"send needs MSG WPARAM LPARAM");
  long long message = 0, wparam = 0, lparam = 0;
  if (!e2e::ParseNumber(options.rest[0], message) || !e2e::ParseNumber(options.rest[1], wparam) ||
      !e2e::ParseNumber(options.rest[2], lparam)) {
    return Usage(L"MSG, WPARAM and LPARAM must be numbers");
  }
  auto found = e2e::FindTopLevel(options.filter);
  if (found.empty()) {
    PrintLine(L"wininfo: no matching window");
    return 1;
  }
  DWORD_PTR result = 0;
  LRESULT ok = SendMessageTimeoutW(found[0].window, static_cast<UINT>(message),
                                   static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam),
                                   SMTO_ABORTIFHUNG, 10000, &result);
  if (!ok) {
    PrintLine(L"wininfo: the window did not answer");
    return 1;
  }
  PrintLine(L"result=" + e2e::Num(static_cast<long long>(result)));
  return 0;
}

// The cursor as the system shows it now: Wine answers for the thread that has the input, so
// while a full-screen window of another program is active this is that program's cursor.
int Cursor() {
  CURSORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetCursorInfo(&info)) {
    PrintLine(L"wininfo: GetCursorInfo failed");
    return 1;
  }
  PrintLine(std::wstring(L"cursor=") + ((info.flags & CURSOR_SHOWING) ? L"showing" : L"hidden") +
            L" pos=" + e2e::Num(info.ptScreenPos.x) + L"," + e2e::Num(info.ptScreenPos.y));
  return 0;
}

int Metrics() {
  PrintLine(L"screen=" + e2e::Num(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
            e2e::Num(GetSystemMetrics(SM_CYSCREEN)) + L" acp=" + e2e::Num(GetACP()));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options options;
  std::wstring problem;
  if (!ParseOptions(e2e::Arguments(argc, argv), options, problem)) return Usage(problem);
  if (options.command == L"list") return List(options);
  if (options.command == L"wait") return Wait(options);
  if (options.command == L"close") return Close(options);
  if (options.command == L"send") return Send(options);
  if (options.command == L"metrics") return Metrics();
  if (options.command == L"cursor") return Cursor();
  return Usage(L"unknown command " + options.command);
}
