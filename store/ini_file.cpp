// Private-profile reading and writing of an INI file on disk (rules in ini_file.h): each call
// reads the file's bytes and works on them as an IniDocument.
#include "store/ini_file.h"

#include <new>

#include "platform/system/files.h"

namespace store {
namespace {

// Reads the file; a missing file reads as empty. False when it exists but cannot be read.
bool LoadBytes(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  if (!platform::FileExists(path)) return !platform::DirectoryExists(path);
  return platform::ReadFileBytes(path, bytes, IniFile::kMaxFileBytes);
}

}  // namespace

IniDocument IniFile::Load(bool* unreadable) const {
  if (unreadable) *unreadable = true;
  std::string bytes;
  if (!LoadBytes(path_, bytes)) return IniDocument();
  try {
    IniDocument document(bytes);
    if (unreadable) *unreadable = false;
    return document;
  } catch (const std::bad_alloc&) {
    return IniDocument();  // no memory for its index: as unreadable
  }
}

bool IniFile::Unreadable() const {
  std::string bytes;
  return !LoadBytes(path_, bytes);
}

std::optional<std::u16string> IniFile::Read(const std::u16string& section, const std::u16string& key) const {
  return Load().Read(section, key);
}

std::u16string IniFile::ReadString(const std::u16string& section, const std::u16string& key,
                                   const std::u16string& defaultValue) const {
  std::optional<std::u16string> value = Read(section, key);
  return value ? *value : defaultValue;
}

std::vector<std::u16string> IniFile::KeyNames(const std::u16string& section) const {
  return Load().KeyNames(section);
}

bool IniFile::ValueExists(const std::u16string& section, const std::u16string& key) const {
  return Load().ValueExists(section, key);
}

bool IniFile::WriteString(const std::u16string& section, const std::u16string& key,
                          const std::u16string& value) const {
  return WriteStrings({IniValue{section, key, value}});
}

bool IniFile::WriteStrings(const std::vector<IniValue>& values) const {
  try {
    std::string bytes;
    if (!LoadBytes(path_, bytes)) return false;
    IniDocument document(bytes);
    for (const IniValue& v : values) document.Write(v.section, v.key, v.value);
    return platform::WriteFileBytes(path_, document.Bytes());
  } catch (const std::bad_alloc&) {
    return false;  // the file is left as it was
  }
}

}  // namespace store
