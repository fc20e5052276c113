// Running a program with the administrator's rights and waiting for its exit code: the
// installer's work on the Windows folder and the machine's registry runs so, while the
// program the user started stays the user's own. The system first asks the user to agree
// (or for an administrator's password), and the user may refuse.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

enum class ElevatedStart {
  Ran,      // the program ran and has ended; its exit code is known
  Refused,  // the user did not agree: nothing was started
  Failed,   // the system could not start it
};

struct ElevatedRun {
  ElevatedStart start = ElevatedStart::Failed;
  uint32_t exitCode = 0;  // when it ran
};

// Starts `program` with `parameters` through the shell's "runas" verb, the active window as
// owner of the system's question, and blocks until the program has ended.
ElevatedRun RunElevated(const std::u16string& program, const std::u16string& parameters);

}  // namespace platform
