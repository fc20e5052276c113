// The low-level mouse hook of see_through_mouse.h. It runs on the user-interface thread, in
// that thread's message waits; it only decides and posts, and the form handles the posted
// message later from the queue, as it handles any other.
#include "platform/win32/see_through_mouse.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

std::vector<HWND> g_guarded;
HHOOK g_hook = nullptr;
unsigned g_taken = 0;  // the buttons whose press the hook took and whose release is to come

// How long the end of the screen waits for the release of a button it took the press of.
constexpr DWORD kReleaseWaitMs = 1000;

enum ButtonBit : unsigned { kLeft = 1, kRight = 2, kMiddle = 4, kExtra = 8 };

unsigned ButtonOf(WPARAM message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return kLeft;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return kRight;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return kMiddle;
    case WM_XBUTTONDOWN: case WM_XBUTTONUP: return kExtra;
    default: return 0;
  }
}

bool IsPress(WPARAM message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_XBUTTONDOWN;
}

// The guarded window under a screen point; ours never overlap (one per monitor).
HWND GuardedWindowAt(POINT point) {
  for (HWND window : g_guarded) {
    RECT area;
    if (IsWindowVisible(window) && GetWindowRect(window, &area) && PtInRect(&area, point)) return window;
  }
  return nullptr;
}

LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM data) {
  if (code != HC_ACTION) return CallNextHookEx(nullptr, code, message, data);
  const auto* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
  const unsigned button = ButtonOf(message);
  // The release of a press that was taken is taken too, wherever it happens.
  if (button && !IsPress(message) && (g_taken & button)) {
    g_taken &= ~button;
    return 1;
  }
  HWND window = GuardedWindowAt(event->pt);
  if (!window) return CallNextHookEx(nullptr, code, message, data);
  if (IsPress(message)) g_taken |= button;
  // The wheel has no answer on the screen: it is only kept from the windows below.
  if (message != WM_MOUSEWHEEL && message != WM_MOUSEHWHEEL) {
    POINT client = event->pt;
    ScreenToClient(window, &client);
    PostMessageW(window, static_cast<UINT>(message), 0, MAKELPARAM(client.x, client.y));
  }
  return 1;
}

// Lets the hook see the events that come until the taken buttons are released or the wait
// is over. Only the messages sent to this thread are handled (the hook's calls come as
// such), so nothing of the closing form runs meanwhile.
void WaitForTakenReleases() {
  const ULONGLONG deadline = GetTickCount64() + kReleaseWaitMs;
  while (g_taken) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) break;
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_SENDMESSAGE, 0);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  g_taken = 0;
}

}  // namespace

void GuardSeeThroughWindow(HWND window, bool guarded) {
  const auto found = std::find(g_guarded.begin(), g_guarded.end(), window);
  if (guarded) {
    if (found == g_guarded.end()) g_guarded.push_back(window);
    if (!g_hook) g_hook = SetWindowsHookExW(WH_MOUSE_LL, MouseHook, GetModuleHandleW(nullptr), 0);
    return;
  }
  if (found == g_guarded.end()) return;
  g_guarded.erase(found);
  if (!g_guarded.empty() || !g_hook) return;
  WaitForTakenReleases();
  // A hook left behind would slow every mouse event of the desktop once this thread stops
  // waiting for messages.
  UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
}

}  // namespace platform
