// X errors recorded, not fatal (see x_errors.h).
#include "platform/linux/x_errors.h"

#include <X11/Xlib.h>

namespace platform::x11 {
namespace {

unsigned long g_errors = 0;

int Record(Display*, XErrorEvent*) {
  ++g_errors;
  return 0;
}

}  // namespace

void RecordErrors() { XSetErrorHandler(Record); }

ErrorTrap::ErrorTrap() : before_(g_errors) {}
ErrorTrap::~ErrorTrap() = default;
bool ErrorTrap::Failed() const { return g_errors != before_; }

}  // namespace platform::x11
