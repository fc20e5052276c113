// X protocol errors as values: Xlib's default handler ends the program on the first error,
// but a window given by another program may go away at any moment, and a server may refuse
// shared memory. Errors are recorded instead; a trap scoped around requests says whether
// one of them failed (after an XSync).
#pragma once

namespace platform::x11 {

// Installs the recording handler (once, when the connection opens).
void RecordErrors();

class ErrorTrap {
 public:
  ErrorTrap();
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // Whether a request since the trap was set failed (sync first to see every reply).
  bool Failed() const;

 private:
  unsigned long before_;
};

}  // namespace platform::x11
