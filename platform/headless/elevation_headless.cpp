// Elevation in the headless backend: recorded as "RunElevated <program> <parameters>"; what
// the system and the elevated program do is the test's elevatedRuns answer (by default the
// system cannot start it).
#include "platform/system/elevation.h"
#include "platform/headless/dialog_fakes.h"
#include "platform/headless/recorder.h"

namespace platform {

ElevatedRun RunElevated(const std::u16string& program, const std::u16string& parameters) {
  headless::Recorded().calls.push_back(u"RunElevated " + program + u" " + parameters);
  const auto& answer = headless::Fakes().elevatedRuns;
  return answer ? answer(program, parameters) : ElevatedRun{};
}

}  // namespace platform
