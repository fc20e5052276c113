// What the headless backend records of the calls a real system would act on (message
// boxes, halts, cursor, shell and process starts), and the answers a test queues for
// questions. Tests read and reset it.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/forms/message_box.h"

namespace platform::headless {

struct Recorder {
  std::vector<std::u16string> messageBoxes;   // texts of the boxes shown, in order
  std::vector<std::u16string> errorBoxes;     // texts of the standard error boxes
  std::deque<MessageResult> queuedAnswers;    // answers for Yes/No boxes; Yes when empty
  std::vector<std::u16string> calls;          // other OS calls, one line each, e.g. "ShowCursor 0"
  int cursorCounter = 0;                      // the system's cursor display counter
  int windowsMade = 0;                        // form windows made so far
};

Recorder& Recorded();
void ResetRecorder();

// What HaltProcess throws (platform/forms/message_box.h); tests of direct calls catch it.
using HaltCalled = ::platform::ProcessHalt;

}  // namespace platform::headless
