// Shared by the fuzz programs: a scratch folder for the readers that take a path, and a
// check that turns a broken promise of the code under test into a finding. libFuzzer
// counts an abort like a crash and keeps the input that caused it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/text.h"

namespace fuzzing {

// Stops the run with a message when a property of the code under test does not hold.
#define FUZZ_CHECK(condition)                                                                   \
  do {                                                                                          \
    if (!(condition)) {                                                                         \
      std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                             \
    }                                                                                           \
  } while (0)

// A folder of this process, made once under $TMPDIR (or /tmp) and removed at exit, in the
// Windows spelling the file services take.
inline const std::u16string& ScratchFolder() {
  static const std::u16string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/pomu-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    static std::string removeCommand = "rm -rf '" + pattern + "'";
    std::atexit([] { (void)std::system(removeCommand.c_str()); });
    return platform::FromUtf8(pattern);
  }();
  return folder;
}

inline std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzzing
