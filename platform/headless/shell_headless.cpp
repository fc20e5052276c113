// The shell's open action in the headless backend: recorded; fails for the targets a
// test names.
#include <algorithm>

#include "platform/headless/dialog_fakes.h"
#include "platform/headless/recorder.h"
#include "platform/shell.h"

namespace platform {

bool ShellOpen(const std::u16string& target) {
  headless::Recorded().calls.push_back(u"ShellOpen " + target);
  const auto& failing = headless::Fakes().failingShellTargets;
  return std::find(failing.begin(), failing.end(), target) == failing.end();
}

}  // namespace platform
