// The recording MCI device of the headless build. It records every command, simulates
// one song device under its alias (open, play, seek, stop, close, "status .. mode") with
// MCI's case-insensitive command words, and lets a test end a song, refuse a file, or
// act (for example set a closing flag) whenever a command arrives. Commands are recorded and
// matched in UTF-8.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace platform::headless {

struct FakeMci {
  // One line per call: "send <command>", "send? <command>" (with a return buffer) or
  // "execute <command>".
  std::vector<std::string> calls;
  // The simulated device.
  bool open = false;
  std::string alias;               // lower-case alias of the open song
  std::string path;                // path of the open song
  std::string mode = "not ready";  // answer of "status <alias> mode" while open
  // Paths whose open command fails (as a file that is no song would).
  std::set<std::string> unplayable;
  // Called with each command before it is answered.
  std::function<void(const std::string& command)> onCommand;

  // The commands alone, without their "send"/"execute" prefix.
  std::vector<std::string> Commands() const;
};

FakeMci& FakeMciDevice();
void ResetFakeMci();

// MCI error codes the fake answers.
constexpr int kMciUnrecognizedCommand = 261;
constexpr int kMciInvalidDeviceName = 263;
constexpr int kMciFileNotFound = 275;
constexpr int kMciDuplicateAlias = 289;

}  // namespace platform::headless
