// Message boxes of the headless backend: recorded, answered from the test's queue.
#include "platform/headless/recorder.h"
#include "platform/forms/message_box.h"

namespace platform {

namespace headless {
Recorder& Recorded() {
  static Recorder recorder;
  return recorder;
}
void ResetRecorder() {
  Recorded() = Recorder();
  ClearHalt();
}
}  // namespace headless

MessageResult ShowMessageBox(const std::u16string& text, MessageButtons buttons, const std::u16string&) {
  auto& rec = headless::Recorded();
  rec.messageBoxes.push_back(text);
  if (buttons == MessageButtons::Ok) return MessageResult::Ok;
  if (rec.queuedAnswers.empty()) return MessageResult::Yes;
  MessageResult answer = rec.queuedAnswers.front();
  rec.queuedAnswers.pop_front();
  return answer;
}

void ShowErrorBox(const std::u16string& message) { headless::Recorded().errorBoxes.push_back(message); }


}  // namespace platform
