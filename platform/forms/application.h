// The application object: its title, the hidden top-level window that carries the
// taskbar button, and the message loop with its "process pending messages" call.
#pragma once
#include <string>

#include "platform/backend.h"

namespace platform {

void SetApplicationTitle(const std::u16string& title);
const std::u16string& ApplicationTitle();

// HideApplicationWindow and TurnOffInputMethod are the backend's (platform/backend.h). Under
// Wine the input method's window cost the screen some 25 ms before its first frame.

// Runs the message loop until QuitMessageLoop is called; returns its exit code. Between
// waits for events it runs the timers that are due (platform/timing/scheduler.h).
int RunMessageLoop();
void QuitMessageLoop(int exitCode = 0);
// Lets the messages waiting in the queue be handled now (input, paint, timers), then
// returns. Handlers that wait for something long call it so input can still end the screen.
void ProcessPendingMessages();

}  // namespace platform
