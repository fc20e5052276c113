// "record.dat" in the user's data folder: exactly one byte, the style of the chosen font as
// bits (platform::FontStyleBits: 1 bold, 2 italic, 4 underline, 8 strike-out). The file is
// replaced as a whole each time a font is chosen.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace store {

// UserDataFolder + "\record.dat".
std::u16string FontStylePath(const std::u16string& userDataFolder);

// The style in the file's first byte, with the unused bits 4 to 7 cleared. An empty file is
// the regular style (0); a file that is missing or cannot be read (FontStyleUnreadable) gives nothing, meaning
// "style unknown": the caller keeps its design style.
std::optional<uint8_t> ReadFontStyle(const std::u16string& userDataFolder);
// True when the file exists but cannot be read, or is larger than a settings file may be
// (IniFile::kMaxFileBytes): it is then treated as missing and left as it is.
bool FontStyleUnreadable(const std::u16string& userDataFolder);

// Creates or replaces the file with the one style byte. False when it cannot be written.
bool WriteFontStyle(const std::u16string& userDataFolder, uint8_t style);

}  // namespace store
