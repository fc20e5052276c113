// The message loop of both backends, over the scheduler and the backend's wait: run the
// timers that are due, then wait for events until the next one is due.
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/timing/scheduler.h"

namespace platform {
namespace {
int g_exitCode = 0;
}  // namespace

int RunMessageLoop() {
  if (HaltRequested()) return HaltExitCode();
  EventPort& events = Events();
  Scheduler& timers = TimerSchedule();
  do {
    timers.RunDue();
  } while (events.WaitForEvents(timers.WakeTime()));
  // The quit is used up; timers run again should another loop follow.
  timers.Hold(false);
  return g_exitCode;
}

void QuitMessageLoop(int exitCode) {
  g_exitCode = exitCode;
  TimerSchedule().Hold(true);
  Events().PostQuit(exitCode);
}

void ProcessPendingMessages() {
  EventPort& events = Events();
  if (!events.WaitForEvents(events.NowMs())) {
    // Leave the quit request for the real loop.
    events.PostQuit(g_exitCode);
    return;
  }
  TimerSchedule().RunDue();
}

}  // namespace platform
