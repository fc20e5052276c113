// The system registry, as far as the installer uses it: the machine's list of installed
// programs and the user's chosen screen saver. Keys are named below their root with
// backslashes ("Software\\Microsoft\\..."). The Win32 backend calls the registry's W
// functions; the headless backend keeps an in-memory registry that the tests read and fill
// (platform/headless/registry_fake.h). Every call reports failure by its result.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

// Creates the key (and its parents) if needed and sets one value.
bool WriteRegistryString(RegistryRoot root, const std::u16string& key, const std::u16string& name,
                         const std::u16string& value);
bool WriteRegistryNumber(RegistryRoot root, const std::u16string& key, const std::u16string& name, uint32_t value);
// False when the key or the value does not exist or is not a string.
bool ReadRegistryString(RegistryRoot root, const std::u16string& key, const std::u16string& name,
                        std::u16string& value);
bool RegistryKeyExists(RegistryRoot root, const std::u16string& key);
// True when the value is gone afterwards (also when it never existed).
bool DeleteRegistryValue(RegistryRoot root, const std::u16string& key, const std::u16string& name);
// Deletes a key that has no sub-keys, with its values. True when it is gone afterwards.
bool DeleteRegistryKey(RegistryRoot root, const std::u16string& key);

}  // namespace platform
