// The end signals through a self-pipe (see end_signals.h).
#include "platform/linux/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace platform::x11 {
namespace {

// Turns end signals into pipe bytes that a wait can watch, plus a flag that outlasts the draining.
int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_seen = 0;

void OnEndSignal(int) {
  // The write may change errno under the interrupted code, so it is put back.
  const int saved = errno;
  g_seen = 1;
  const char byte = 1;
  // A full pipe already holds a wake-up.
  if (write(g_pipe[1], &byte, 1) < 0) {
  }
  errno = saved;
}

}  // namespace

bool CatchEndSignals() {
  if (g_pipe[0] >= 0) return true;
  // Non-blocking at both ends, so a full pipe cannot stall the handler and TakeEndSignal's drain
  // stops at an empty one. Made before the handlers, which write to it.
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  return true;
}

int EndSignalFd() { return g_pipe[0]; }

bool TakeEndSignal() {
  if (g_pipe[0] < 0) return false;
  char bytes[16];
  bool any = false;
  while (read(g_pipe[0], bytes, sizeof bytes) > 0) any = true;
  return any;
}

bool EndSignalSeen() { return g_seen != 0; }

}  // namespace platform::x11
