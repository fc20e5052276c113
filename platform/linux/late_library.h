// A shared library opened when the program first needs it, not at its start: the sound
// libraries (SDL2, FluidSynth) bring some seventy libraries with them, whose pages a screen
// that plays silently would otherwise hold for nothing. A function table is bound from it
// at once, every entry or none, so a library that is missing or too old leaves the feature
// off instead of failing later.
#pragma once
#include <initializer_list>
#include <vector>

namespace platform::late {

class Library {
 public:
  // The names to try, in order (the soname first).
  Library(std::initializer_list<const char*> names);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Opens the library once; false (once said on stderr) when none of the names loads.
  bool Open();
  // The named function, or null.
  void* Symbol(const char* name);
  // Binds `out` to the named function; false when the library lacks it.
  template <typename F>
  bool Bind(F*& out, const char* name) {
    out = reinterpret_cast<F*>(Symbol(name));
    return out != nullptr;
  }

 private:
  std::vector<const char*> names_;  // the list itself ends with the constructor's call
  void* handle_ = nullptr;
  bool tried_ = false;
};

}  // namespace platform::late
