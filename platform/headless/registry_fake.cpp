// The in-memory registry of the headless backend. Key paths are stored in lower case so
// that "Software\\X" and "SOFTWARE\\x" name one key, as they do on Windows; value names
// likewise.
#include "platform/headless/registry_fake.h"

namespace platform::headless {
namespace {

// Only A to Z are folded; accented and full-width letters keep their case, so names differing
// there stay distinct.
std::u16string Folded(const std::u16string& text) {
  std::u16string out = text;
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return out;
}

std::pair<RegistryRoot, std::u16string> KeyOf(RegistryRoot root, const std::u16string& key) {
  return {root, Folded(key)};
}

// Both value writers end here. A read-only root is refused before the map is touched, so a failed
// write leaves no parent keys behind.
bool Write(RegistryRoot root, const std::u16string& key, const std::u16string& name, RegistryData data) {
  if (Registry().readOnly.count(root)) return false;
  // Creating a key creates its parents too.
  std::u16string path = Folded(key);
  // For "software\\a\\b" the cuts give "software" and "software\\a"; indexing adds a missing key
  // empty and leaves an existing one's values alone.
  for (size_t cut = path.find(u'\\'); cut != std::u16string::npos; cut = path.find(u'\\', cut + 1))
    Registry().keys[{root, path.substr(0, cut)}];
  // An earlier value of the same folded name is replaced, even when it was of the other type.
  Registry().keys[{root, path}][Folded(name)] = std::move(data);
  return true;
}

}  // namespace

FakeRegistry& Registry() {
  static FakeRegistry registry;
  return registry;
}

// Clears the read-only roots as well as the keys.
void ResetRegistry() { Registry() = FakeRegistry(); }

}  // namespace platform::headless

namespace platform {

using headless::Registry;

bool WriteRegistryString(RegistryRoot root, const std::u16string& key, const std::u16string& name,
                         const std::u16string& value) {
  return headless::Write(root, key, name, value);
}

bool WriteRegistryNumber(RegistryRoot root, const std::u16string& key, const std::u16string& name, uint32_t value) {
  return headless::Write(root, key, name, value);
}

bool ReadRegistryString(RegistryRoot root, const std::u16string& key, const std::u16string& name,
                        std::u16string& value) {
  auto found = Registry().keys.find(headless::KeyOf(root, key));
  if (found == Registry().keys.end()) return false;
  auto entry = found->second.find(headless::Folded(name));
  // A number under this name fails like a missing value, and `value` is left as it was.
  if (entry == found->second.end() || !std::holds_alternative<std::u16string>(entry->second)) return false;
  value = std::get<std::u16string>(entry->second);
  return true;
}

bool RegistryKeyExists(RegistryRoot root, const std::u16string& key) {
  return Registry().keys.count(headless::KeyOf(root, key)) != 0;
}

bool DeleteRegistryValue(RegistryRoot root, const std::u16string& key, const std::u16string& name) {
  auto found = Registry().keys.find(headless::KeyOf(root, key));
  // A missing key or value counts as deleted, even under a read-only root, so this test precedes
  // the refusal.
  if (found == Registry().keys.end() || found->second.count(headless::Folded(name)) == 0) return true;
  if (Registry().readOnly.count(root)) return false;
  // The key stays even when its last value goes, so RegistryKeyExists still finds it.
  found->second.erase(headless::Folded(name));
  return true;
}

bool DeleteRegistryKey(RegistryRoot root, const std::u16string& key) {
  const auto id = headless::KeyOf(root, key);
  if (Registry().keys.count(id) == 0) return true;
  if (Registry().readOnly.count(root)) return false;
  // A key with sub-keys is refused, as RegDeleteKey does.
  const std::u16string prefix = id.second + u"\\";
  // The prefix ends in a backslash so that "software\\ab" does not pass for a sub-key of
  // "software\\a".
  for (const auto& entry : Registry().keys)
    if (entry.first.first == root && entry.first.second.compare(0, prefix.size(), prefix) == 0) return false;
  Registry().keys.erase(id);
  return true;
}

}  // namespace platform
