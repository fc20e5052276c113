// Modal message boxes with fixed texts, the standard error box for a failed event
// handler, and the orderly end of the process. The headless backend records every box
// and answers questions from a queue the test fills (see platform/headless/recorder.h).
#pragma once
#include <stdexcept>
#include <string>

#include "platform/backend.h"

namespace platform {

// ShowMessageBox and ShowErrorBox are the backend's (platform/backend.h).

// An error a handler raises to stop its remaining steps; the event dispatch catches it
// and shows its text in the standard error box, and the program goes on.
class HandlerError : public std::runtime_error {
 public:
  explicit HandlerError(std::u16string message);
  const std::u16string& message() const { return message_; }

 private:
  std::u16string message_;
};

// The orderly end of the process that a fatal component error asks for. HaltProcess throws
// ProcessHalt, which unwinds the failing handler (its remaining steps do not run, the
// objects it holds are freed); the event dispatch catches it, ends the message loop with
// the code and ignores every later event, so the program entry returns that code through
// its normal shut-down (windows destroyed, COM uninitialised). A halt raised outside any
// event handler (while the main form is being made) reaches the program entry itself,
// which catches it and returns its code.
struct ProcessHalt {
  int exitCode;
};
[[noreturn]] void HaltProcess(int exitCode);
// Called by the event dispatch with a halt it caught: ends the message loop with the code.
void RequestHalt(int exitCode);
// A halt has been requested: events are no longer handled.
bool HaltRequested();
int HaltExitCode();
// Forgets a requested halt (the headless backend's tests start afresh).
void ClearHalt();

}  // namespace platform
