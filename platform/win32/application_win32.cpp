// The application object and desktop services on Win32.
#include <windows.h>
#include <imm.h>

#include <vector>

#include "platform/application.h"
#include "platform/system.h"
#include "platform/win32/message_filter.h"

namespace platform {
namespace {
std::u16string g_title;
std::vector<MessageFilter> g_filters;

bool Filtered(MSG& msg) {
  for (MessageFilter filter : g_filters)
    if (filter(&msg)) return true;
  return false;
}
}  // namespace

void AddMessageFilter(MessageFilter filter) { g_filters.push_back(filter); }

void SetApplicationTitle(const std::u16string& title) { g_title = title; }
const std::u16string& ApplicationTitle() { return g_title; }

// Our windows carry no taskbar button of their own (tool windows or children), so there
// is no separate application window to hide.
void HideApplicationWindow() {}

// Thread 0 is the calling thread. Without East Asian language support the call fails
// and there is nothing to turn off.
void TurnOffInputMethod() { ImmDisableIME(0); }

int RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (Filtered(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}

void QuitMessageLoop(int exitCode) { PostQuitMessage(exitCode); }

void ProcessPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Leave the quit request for the real loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (Filtered(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

Size PrimaryScreenSize() { return Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }
uint64_t ClockMilliseconds() { return GetTickCount64(); }
bool WindowExists(uintptr_t window) { return IsWindow(reinterpret_cast<HWND>(window)) != 0; }

}  // namespace platform
