// The registry on Win32. The keys of the machine are opened in the view of the program's
// own architecture, the view that Windows' list of installed programs also reads for it.
#include <windows.h>

#include "platform/system/registry.h"
#include "platform/win32/win32_helpers.h"

namespace platform {
namespace {

HKEY RootKey(RegistryRoot root) { return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

// An open key, closed with the object.
class OpenKey {
 public:
  // With `create`, the key and missing parents on its path are made, and failure is final. Without
  // it, a missing key stays missing, and a refused read-write open is retried for reading only.
  // Either way a failure leaves `key_` null, so callers test get() before use.
  OpenKey(RegistryRoot root, const std::u16string& key, bool create) {
    LONG result = create ? RegCreateKeyExW(RootKey(root), Wide(key), 0, nullptr, 0, KEY_SET_VALUE | KEY_QUERY_VALUE,
                                           nullptr, &key_, nullptr)
                         : RegOpenKeyExW(RootKey(root), Wide(key), 0, KEY_SET_VALUE | KEY_QUERY_VALUE, &key_);
    if (result != ERROR_SUCCESS) {
      // Reading needs no write rights: a standard account still reads the machine's keys.
      if (create || RegOpenKeyExW(RootKey(root), Wide(key), 0, KEY_QUERY_VALUE, &key_) != ERROR_SUCCESS) key_ = nullptr;
    }
  }
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  // A copy would close the same handle a second time.
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

bool WriteRegistryString(RegistryRoot root, const std::u16string& key, const std::u16string& name,
                         const std::u16string& value) {
  OpenKey open(root, key, true);
  if (!open.get()) return false;
  // The size is in bytes and includes the closing null: "abc" takes (3 + 1) * 2 = 8.
  const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(char16_t));
  return RegSetValueExW(open.get(), Wide(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) ==
         ERROR_SUCCESS;
}

bool WriteRegistryNumber(RegistryRoot root, const std::u16string& key, const std::u16string& name, uint32_t value) {
  OpenKey open(root, key, true);
  if (!open.get()) return false;
  const DWORD data = value;
  return RegSetValueExW(open.get(), Wide(name), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data)) ==
         ERROR_SUCCESS;
}

bool ReadRegistryString(RegistryRoot root, const std::u16string& key, const std::u16string& name,
                        std::u16string& value) {
  OpenKey open(root, key, false);
  if (!open.get()) return false;
  DWORD type = 0, bytes = 0;
  // With no buffer given, this call only reports the type and the size in bytes.
  if (RegQueryValueExW(open.get(), Wide(name), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return false;
  // A REG_EXPAND_SZ value is returned as stored, its %variables% not expanded.
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  // The extra unit keeps `&data[0]` valid for an empty value and makes room for an odd size: 7
  // bytes give 7 / 2 + 1 = 4 units, 8 bytes.
  std::u16string data(bytes / sizeof(char16_t) + 1, u'\0');
  // `bytes` goes in as the room allowed and comes back as the size read; a value that grew since
  // the first call fails here.
  if (RegQueryValueExW(open.get(), Wide(name), nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &bytes) !=
      ERROR_SUCCESS)
    return false;
  // The stored string may or may not end in a null.
  data.resize(bytes / sizeof(char16_t));
  while (!data.empty() && data.back() == u'\0') data.pop_back();
  // Assigned only now, so the caller's string is unchanged on every failure.
  value = data;
  return true;
}

bool RegistryKeyExists(RegistryRoot root, const std::u16string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(RootKey(root), Wide(key), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

// True means the value is gone, so one that was already missing counts as success. A key that
// opened for reading only makes the deletion fail, and the result is false.
bool DeleteRegistryValue(RegistryRoot root, const std::u16string& key, const std::u16string& name) {
  OpenKey open(root, key, false);
  if (!open.get()) return !RegistryKeyExists(root, key);
  const LONG result = RegDeleteValueW(open.get(), Wide(name));
  return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

// RegDeleteKeyW removes the key with its values but refuses one that still has subkeys, so those
// must be deleted first. A missing key counts as success.
bool DeleteRegistryKey(RegistryRoot root, const std::u16string& key) {
  const LONG result = RegDeleteKeyW(RootKey(root), Wide(key));
  return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

}  // namespace platform
