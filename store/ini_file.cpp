// Private-profile reading and writing of an INI file on disk (rules in ini_file.h): each call
// reads the file's bytes and works on them as an IniDocument.
#include "store/ini_file.h"

#include "platform/system/files.h"

namespace store {
namespace {

// Reads the file; a missing file reads as empty. False when it exists but cannot be read.
bool LoadBytes(const std::u16string& path, std::string& bytes) {
  bytes.clear();
  if (!platform::FileExists(path)) return true;
  return platform::ReadFileBytes(path, bytes);
}

}  // namespace

IniDocument IniFile::Load() const {
  std::string bytes;
  if (!LoadBytes(path_, bytes)) return IniDocument();
  return IniDocument(bytes);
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
  std::string bytes;
  if (!LoadBytes(path_, bytes)) return false;
  IniDocument document(bytes);
  for (const IniValue& v : values) document.Write(v.section, v.key, v.value);
  return platform::WriteFileBytes(path_, document.Bytes());
}

}  // namespace store
