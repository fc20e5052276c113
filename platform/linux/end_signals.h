// The signals that end a hack: xscreensaver ends it with SIGTERM, a terminal with SIGINT.
// The handler only writes a byte into a pipe; the event port's wait watches the pipe and
// closes the main form, so the play ends through its usual path at once (music and
// device closed, the cursor back) and never inside a half-written file.
#pragma once

namespace platform::x11 {

// Installs the handlers of SIGTERM, SIGINT and SIGHUP; false when the pipe cannot be made.
bool CatchEndSignals();
// The pipe's read end to wait on, or -1 before CatchEndSignals.
int EndSignalFd();
// Whether an end signal arrived (and empties the pipe).
bool TakeEndSignal();
// Whether one arrived since the start (the program's exit code says so).
bool EndSignalSeen();

}  // namespace platform::x11
