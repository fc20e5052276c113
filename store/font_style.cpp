// Reading and writing the one-byte font style file.
#include "store/font_style.h"

#include "store/folders.h"
#include "platform/system/paths.h"
#include "platform/system/files.h"
#include "store/ini_file.h"

namespace store {

// Keeps the font style in a single file whose path comes from FontStylePath for reading, checking
// and writing alike, so all three agree on an empty path when there is no data folder.
std::u16string FontStylePath(const std::u16string& userDataFolder) { return UserFilePath(userDataFolder, u"record.dat"); }

std::optional<uint8_t> ReadFontStyle(const std::u16string& userDataFolder) {
  std::string bytes;
  if (!platform::ReadFileBytes(FontStylePath(userDataFolder), bytes, IniFile::kMaxFileBytes)) return std::nullopt;
  if (bytes.empty()) return uint8_t{0};
  // Bytes above 0x0F still give a style: 0x13 reads as 3, bold and italic.
  return static_cast<uint8_t>(static_cast<unsigned char>(bytes[0]) & 0x0F);
}

bool FontStyleUnreadable(const std::u16string& userDataFolder) {
  const std::u16string path = FontStylePath(userDataFolder);
  std::string bytes;
  // The existence tests come first so that a missing file gives false; a folder of that name
  // counts as present.
  return (platform::FileExists(path) || platform::DirectoryExists(path)) &&
         !platform::ReadFileBytes(path, bytes, IniFile::kMaxFileBytes);
}

bool WriteFontStyle(const std::u16string& userDataFolder, uint8_t style) {
  // The folder must already exist; SettingsFile::WriteFontStyle calls EnsureUserDataFolder first.
  return platform::WriteFileBytes(FontStylePath(userDataFolder), std::string(1, static_cast<char>(style)));
}

}  // namespace store
