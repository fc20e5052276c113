// Modal message boxes with fixed texts, the standard error box for a failed event
// handler, and the orderly end of the process. The headless backend records every box
// and answers questions from a queue the test fills (see platform/headless/recorder.h).
#pragma once
#include <stdexcept>
#include <string>

namespace platform {

enum class MessageButtons { Ok, YesNo };
enum class MessageResult { Ok, Yes, No };

// Shows a modal box with the application title as caption unless one is given.
MessageResult ShowMessageBox(const std::u16string& text, MessageButtons buttons = MessageButtons::Ok,
                             const std::u16string& caption = std::u16string());

// An error a handler raises to stop its remaining steps; the event dispatch catches it
// and shows its text in the standard error box, and the program goes on.
class HandlerError : public std::runtime_error {
 public:
  explicit HandlerError(std::u16string message);
  const std::u16string& message() const { return message_; }

 private:
  std::u16string message_;
};

// The standard error box (an OK box with an error icon).
void ShowErrorBox(const std::u16string& message);

// Ends the process at once with this exit code, the way a fatal component error does.
// The headless backend throws headless::HaltCalled instead so a test can see it.
[[noreturn]] void HaltProcess(int exitCode);

}  // namespace platform
