// Starting another program (the text editor on the added-idiom file) and waiting for it to
// end without freezing our own windows: the caller alternates WaitForEndOrInput with
// platform::ProcessPendingMessages until HasEnded.
#pragma once
#include <memory>
#include <string>

namespace platform {

class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  // Non-blocking test of the process's state.
  virtual bool HasEnded() = 0;
  // Blocks until the process has ended or input for our windows is waiting.
  virtual void WaitForEndOrInput() = 0;
};

// Made by StartChildProcess and StartTextEditor (platform/backend_dialogs.h).

// The command line that starts Notepad of the Windows folder on `path`, both in quotes so
// that folders with blanks work.
std::u16string NotepadCommandLine(const std::u16string& path);

}  // namespace platform
