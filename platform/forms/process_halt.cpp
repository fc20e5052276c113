// The orderly halt: shared by both backends, which differ only in how the message loop ends.
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"

namespace platform {
namespace {
bool g_halted = false;
int g_haltCode = 0;
}  // namespace

void HaltProcess(int exitCode) { throw ProcessHalt{exitCode}; }

void RequestHalt(int exitCode) {
  if (g_halted) return;
  g_halted = true;
  g_haltCode = exitCode;
  QuitMessageLoop(exitCode);
}

bool HaltRequested() { return g_halted; }
int HaltExitCode() { return g_haltCode; }
void ClearHalt() {
  g_halted = false;
  g_haltCode = 0;
}

}  // namespace platform
