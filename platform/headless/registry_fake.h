// The headless backend's registry: keys with their values in memory, for the tests. A test
// can read what was written, put values in place first, and make keys refuse writes (a
// standard account's view of the machine's keys).
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "platform/system/registry.h"

namespace platform::headless {

using RegistryData = std::variant<std::u16string, uint32_t>;

struct FakeRegistry {
  // Keys by root and path (compared without regard to ASCII letter case, as Windows does).
  std::map<std::pair<RegistryRoot, std::u16string>, std::map<std::u16string, RegistryData>> keys;
  // Roots whose keys can be read but not changed.
  std::set<RegistryRoot> readOnly;
};

FakeRegistry& Registry();
void ResetRegistry();

}  // namespace platform::headless
