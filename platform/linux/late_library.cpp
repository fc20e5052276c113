// Shared libraries opened on first use (see late_library.h).
#include "platform/linux/late_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace platform::late {

Library::Library(std::initializer_list<const char*> names) : names_(names) {}

// The library stays loaded until the process ends: its threads (a sound server's) may
// outlive the last call, and unloading it under them would be fatal.
Library::~Library() = default;

bool Library::Open() {
  if (tried_) return handle_ != nullptr;
  tried_ = true;
  for (const char* name : names_) {
    handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle_) return true;
  }
  std::fprintf(stderr, "pomuran-saver: %s cannot be loaded (%s); that sound stays off\n", names_.front(), dlerror());
  return false;
}

void* Library::Symbol(const char* name) { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace platform::late
