// Reading and writing the one-byte font style file.
#include "store/font_style.h"

#include "platform/system/paths.h"
#include "platform/system/files.h"

namespace store {

std::u16string FontStylePath(const std::u16string& userDataFolder) { return platform::JoinPath(userDataFolder, u"record.dat"); }

std::optional<uint8_t> ReadFontStyle(const std::u16string& userDataFolder) {
  std::string bytes;
  if (!platform::ReadFileBytes(FontStylePath(userDataFolder), bytes)) return std::nullopt;
  if (bytes.empty()) return uint8_t{0};
  return static_cast<uint8_t>(static_cast<unsigned char>(bytes[0]) & 0x0F);
}

bool WriteFontStyle(const std::u16string& userDataFolder, uint8_t style) {
  return platform::WriteFileBytes(FontStylePath(userDataFolder), std::string(1, static_cast<char>(style)));
}

}  // namespace store
