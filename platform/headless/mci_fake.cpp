// The recording MCI device of the headless build. See platform/headless/mci_fake.h.
#include "platform/headless/mci_fake.h"

#include <cctype>
#include <sstream>

#include "platform/system/mci.h"
#include "platform/forms/message_box.h"
#include "platform/text/text.h"

namespace platform {

namespace headless {

// Simulates one song device driven by MCI command strings. Both entry points log the command, run
// the test's hook and then let Answer parse the text and change the state of the one shared
// device. They differ in reporting: MciSendString hands back the code and any text, while
// MciExecute shows a message box on failure.
FakeMci& FakeMciDevice() {
  static FakeMci fake;
  return fake;
}

void ResetFakeMci() { FakeMciDevice() = FakeMci(); }

std::vector<std::string> FakeMci::Commands() const {
  std::vector<std::string> out;
  // The prefix ends at the first space, so "send? status song mode" becomes "status song mode".
  for (const std::string& line : calls) out.push_back(line.substr(line.find(' ') + 1));
  return out;
}

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Answers one command as a single song device would.
int Answer(FakeMci& mci, const std::string& command, std::string* ret) {
  std::string lower = Lower(command);
  std::istringstream words(lower);
  std::string verb, alias;
  words >> verb;
  if (verb == "open") {
    size_t q1 = command.find('"');
    size_t q2 = q1 == std::string::npos ? q1 : command.find('"', q1 + 1);
    // Lower keeps every byte position, so offsets found in one string fit the other. Searching
    // from the end skips an " alias " inside the path. For open "C:\A.mid" alias Song the path
    // keeps its case and the name is "song".
    size_t at = lower.rfind(" alias ");
    if (q2 == std::string::npos || at == std::string::npos) return kMciUnrecognizedCommand;
    std::string path = command.substr(q1 + 1, q2 - q1 - 1);
    std::string name = lower.substr(at + 7);
    if (mci.open && name == mci.alias) return kMciDuplicateAlias;
    if (mci.unplayable.count(path)) return kMciFileNotFound;
    mci.open = true;
    mci.alias = name;
    mci.path = path;
    mci.mode = "stopped";
    return 0;
  }
  words >> alias;
  // Checked before the verb, so an unknown verb sent to a wrong alias answers the device name
  // error.
  if (!mci.open || alias != mci.alias) return kMciInvalidDeviceName;
  if (verb == "play") {
    mci.mode = "playing";
  } else if (verb == "pause") {
    // Pausing a stopped song changes nothing yet still succeeds; resume likewise acts only on a
    // paused one.
    if (mci.mode == "playing") mci.mode = "paused";
  } else if (verb == "resume") {
    if (mci.mode == "paused") mci.mode = "playing";
  } else if (verb == "stop" || verb == "seek") {
    mci.mode = "stopped";
  } else if (verb == "close") {
    mci.open = false;
    mci.alias.clear();
    mci.path.clear();
    mci.mode = "not ready";
  } else if (verb == "status") {
    std::string item;
    words >> item;
    if (item != "mode") return kMciUnrecognizedCommand;
    if (ret) *ret = mci.mode;
  } else {
    return kMciUnrecognizedCommand;
  }
  return 0;
}

}  // namespace
}  // namespace headless

int MciSendString(const std::u16string& command, std::u16string* answer, unsigned returnCapacity) {
  headless::FakeMci& mci = headless::FakeMciDevice();
  const std::string utf8 = ToUtf8(command);
  mci.calls.push_back((answer ? "send? " : "send ") + utf8);
  // Runs before the answer, so a hook that sets the mode to "stopped" is already seen by a status
  // command.
  if (mci.onCommand) mci.onCommand(utf8);
  std::string text;
  int rc = headless::Answer(mci, utf8, &text);
  // The capacity includes the terminating null: with 5, "playing" is cut to "play". A failed
  // command leaves the answer empty.
  if (answer) *answer = FromUtf8(text.substr(0, returnCapacity ? returnCapacity - 1 : 0));
  return rc;
}

bool MciExecute(const std::u16string& command) {
  headless::FakeMci& mci = headless::FakeMciDevice();
  const std::string utf8 = ToUtf8(command);
  mci.calls.push_back("execute " + utf8);
  if (mci.onCommand) mci.onCommand(utf8);
  int rc = headless::Answer(mci, utf8, nullptr);
  if (rc != 0) ShowMessageBox(u"MCI error " + FromUtf8(std::to_string(rc)) + u": " + command);
  return rc == 0;
}

}  // namespace platform
