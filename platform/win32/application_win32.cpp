// The application object and desktop services on Win32. The message loop is the core's
// (platform/timing/message_loop.cpp) over the event port (event_port_win32.cpp).
#include <windows.h>
#include <imm.h>

#include "platform/forms/application.h"
#include "platform/system/system.h"

namespace platform {

// Our windows carry no taskbar button of their own (tool windows or children), so there
// is no separate application window to hide.
void HideApplicationWindow() {}

// Thread 0 is the calling thread. Without East Asian language support the call fails
// and there is nothing to turn off.
void TurnOffInputMethod() { ImmDisableIME(0); }

char16_t PathSeparator() { return u'\\'; }
bool WindowExists(uintptr_t window) { return IsWindow(reinterpret_cast<HWND>(window)) != 0; }

}  // namespace platform
