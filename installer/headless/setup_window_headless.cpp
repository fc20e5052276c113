// The installer's window in the headless backend: no window at all, only a record of what
// the form asked for (shown, closed, files opened through the shell), for the tests.
#include "installer/setup_form.h"
#include "platform/headless/recorder.h"

namespace installer {
namespace {

class HeadlessSetupWindow : public SetupWindow {
 public:
  void Show() override { Record(u"SetupWindow Show"); }
  void Close() override { Record(u"SetupWindow Close"); }
  void OpenWithShell(const std::u16string& path) override { Record(u"ShellExecute open " + path); }

 private:
  static void Record(const std::u16string& call) { platform::headless::Recorded().calls.push_back(call); }
};

}  // namespace

std::unique_ptr<SetupWindow> CreateSetupWindow(TForm1&) { return std::make_unique<HeadlessSetupWindow>(); }

// Nothing to wait for: a test clicks the buttons itself.
int RunSetupMessageLoop() { return 0; }

}  // namespace installer
