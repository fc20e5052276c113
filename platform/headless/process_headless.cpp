// Child processes in the headless backend: recorded, never started for real. A started
// "process" runs the test's whileProcessRuns action at its first wait, then ends.
#include "platform/backend_dialogs.h"
#include "platform/headless/dialog_fakes.h"
#include "platform/headless/recorder.h"

namespace platform {
namespace {

class FakeProcess : public ChildProcess {
 public:
  bool HasEnded() override { return ended_; }
  void WaitForEndOrInput() override {
    if (ended_) return;
    auto action = headless::Fakes().whileProcessRuns;
    if (action) action();
    ended_ = true;
  }

 private:
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<ChildProcess> StartChildProcess(const std::u16string& commandLine) {
  headless::Recorded().calls.push_back(u"StartProcess " + commandLine);
  if (!headless::Fakes().processStarts) return nullptr;
  return std::make_unique<FakeProcess>();
}

}  // namespace platform

namespace platform {

std::unique_ptr<ChildProcess> StartTextEditor(const std::u16string& path) {
  return StartChildProcess(NotepadCommandLine(path));
}

}  // namespace platform
