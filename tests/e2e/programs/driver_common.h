// Helpers shared by the end-to-end driver programs that run under Wine: UTF-8 output that
// reaches the test script intact through a pipe, one-line window descriptions, and finding
// windows by title, class, program file or handle. Header only, so every driver program stays
// one .cpp file.
#pragma once

#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace e2e {

inline std::string Utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                      nullptr);
  return out;
}

// Writes to standard output: UTF-8 bytes into a pipe or file (what the test scripts read),
// wide text into a console.
inline void Print(const std::wstring& text) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(out, &mode)) {
    WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  } else {
    std::string bytes = Utf8(text);
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
}

inline void PrintLine(const std::wstring& text) { Print(text + L"\n"); }

inline std::wstring Hex(unsigned long value) {
  wchar_t buffer[16];
  swprintf(buffer, 16, L"0x%08lx", value);
  return buffer;
}

inline std::wstring Num(long long value) { return std::to_wstring(value); }

inline std::wstring HandleNum(HWND window) {
  return std::to_wstring(static_cast<long long>(reinterpret_cast<intptr_t>(window)));
}

inline std::wstring Lower(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(towlower(c));
  return text;
}

// Parses a decimal or 0x-prefixed number; false when the text is not entirely a number.
inline bool ParseNumber(const std::wstring& text, long long& value) {
  if (text.empty()) return false;
  wchar_t* end = nullptr;
  value = wcstoll(text.c_str(), &end, 0);
  return end != nullptr && *end == L'\0';
}

inline std::wstring ProcessFileName(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return std::wstring();
  wchar_t path[MAX_PATH * 2];
  DWORD size = MAX_PATH * 2;
  std::wstring name;
  if (QueryFullProcessImageNameW(process, 0, path, &size)) {
    name.assign(path, size);
    size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos) name = name.substr(slash + 1);
  }
  CloseHandle(process);
  return name;
}

struct WindowInfo {
  HWND window = nullptr;
  DWORD pid = 0;
  std::wstring exe;
  std::wstring title;
  std::wstring windowClass;
  RECT rect{};    // screen coordinates
  RECT client{};  // client area, in its own coordinates
  LONG style = 0;
  LONG exStyle = 0;
  bool visible = false;
  HWND parent = nullptr;
  HWND owner = nullptr;

  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }

  // Windows puts a taskbar button on a visible top-level window that is either marked
  // WS_EX_APPWINDOW or is unowned and not a tool window.
  bool HasTaskbarButton() const {
    if (!visible || (style & WS_CHILD)) return false;
    if (exStyle & WS_EX_APPWINDOW) return true;
    return owner == nullptr && !(exStyle & WS_EX_TOOLWINDOW);
  }
};

inline WindowInfo Describe(HWND window) {
  WindowInfo info;
  info.window = window;
  GetWindowThreadProcessId(window, &info.pid);
  info.exe = ProcessFileName(info.pid);
  wchar_t buffer[512];
  int n = GetWindowTextW(window, buffer, 512);
  info.title.assign(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  n = GetClassNameW(window, buffer, 512);
  info.windowClass.assign(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  GetWindowRect(window, &info.rect);
  GetClientRect(window, &info.client);
  info.style = GetWindowLongW(window, GWL_STYLE);
  info.exStyle = GetWindowLongW(window, GWL_EXSTYLE);
  info.visible = IsWindowVisible(window) != FALSE;
  info.parent = GetAncestor(window, GA_PARENT);
  if (info.parent == GetDesktopWindow()) info.parent = nullptr;
  info.owner = GetWindow(window, GW_OWNER);
  return info;
}

inline std::wstring Quote(const std::wstring& text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    if (c == L'"') out += L"\\\"";
    else if (c == L'\r') out += L"\\r";
    else if (c == L'\n') out += L"\\n";
    else out += c;
  }
  return out + L"\"";
}

// One line of key=value pairs; scripts pick fields with e2e_field.
inline std::wstring Format(const WindowInfo& info) {
  const RECT& r = info.rect;
  return L"hwnd=" + HandleNum(info.window) + L" pid=" + Num(info.pid) + L" exe=" + Quote(info.exe) +
         L" class=" + Quote(info.windowClass) + L" title=" + Quote(info.title) + L" rect=" +
         Num(r.left) + L"," + Num(r.top) + L"," + Num(r.right) + L"," + Num(r.bottom) + L" pos=" +
         Num(r.left) + L"," + Num(r.top) + L" size=" + Num(info.Width()) + L"x" +
         Num(info.Height()) + L" client=" + Num(info.client.right) + L"x" +
         Num(info.client.bottom) + L" style=" + Hex(static_cast<unsigned long>(info.style)) +
         L" exstyle=" + Hex(static_cast<unsigned long>(info.exStyle)) + L" visible=" +
         (info.visible ? L"1" : L"0") + L" parent=" + HandleNum(info.parent) + L" owner=" +
         HandleNum(info.owner) + L" taskbar=" + (info.HasTaskbarButton() ? L"1" : L"0");
}

// Which windows a command applies to; an empty field matches everything.
struct WindowFilter {
  std::wstring title;   // exact title
  std::wstring cls;     // exact class name
  std::wstring name;    // exact title or exact class name
  std::wstring exe;     // program file name, without regard to case
  HWND window = nullptr;
  bool visibleOnly = false;

  bool Matches(const WindowInfo& info) const {
    if (window != nullptr && info.window != window) return false;
    if (!title.empty() && info.title != title) return false;
    if (!cls.empty() && info.windowClass != cls) return false;
    if (!name.empty() && info.title != name && info.windowClass != name) return false;
    if (!exe.empty() && Lower(info.exe) != Lower(exe)) return false;
    if (visibleOnly && !info.visible) return false;
    return true;
  }
};

inline BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

inline std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// All descendants of a window, in the order EnumChildWindows gives them.
inline std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> windows;
  EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

inline std::vector<WindowInfo> FindTopLevel(const WindowFilter& filter) {
  std::vector<WindowInfo> found;
  for (HWND window : TopLevelWindows()) {
    WindowInfo info = Describe(window);
    if (filter.Matches(info)) found.push_back(info);
  }
  return found;
}

// Command-line arguments as Windows splits them (Japanese text arrives intact).
inline std::vector<std::wstring> Arguments(int argc, wchar_t** argv) {
  return std::vector<std::wstring>(argv + 1, argv + argc);
}

}  // namespace e2e
