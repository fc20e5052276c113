// The added-idiom file: line splitting, the group rules, the template copy and the export.
// Lines are split on the raw bytes before any conversion, so a stray lead byte at the end
// of a line can never swallow the line break and shift every later group.
#include "store/added_idioms.h"

#include <new>
#include <string_view>

#include "store/folders.h"
#include "platform/system/paths.h"
#include "platform/system/files.h"
#include "platform/text/text.h"

const char16_t kAddedIdiomFileName[] = u"追加問題.txt";

namespace {

constexpr size_t kHeaderLines = 15;
constexpr size_t kGroupLines = 3;  // idiom, meaning, reading

const char16_t kMarupokoProgram[] = u"まるぽこセーバー.scr";
const char16_t kMarupokoFolder[] = u"MarupokoData";
const char16_t kMarupokoExportName[] = u"jukugo.txt";

enum class Encoding { Ansi, Utf8, Utf16 };

// True when the bytes are well-formed UTF-8 and contain at least one multi-byte sequence.
// Shift-JIS text with Japanese characters practically never passes: its lead bytes
// 0x81-0x9F are UTF-8 continuation bytes, and its trail bytes rarely continue a sequence.
bool LooksLikeUtf8(std::string_view bytes) {
  bool multiByte = false;
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t length;
    unsigned long code;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    if (bytes.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char t = static_cast<unsigned char>(bytes[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      code = (code << 6) | (t & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    multiByte = true;
    i += length;
  }
  return multiByte;
}

// The file's text, decoded only as far as needed to find its lines: byte files stay bytes
// (each line is converted on its own), a UTF-16 file is turned into host-order units.
class AddedFileText {
 public:
  explicit AddedFileText(const std::string& fileBytes) {
    std::string_view bytes(fileBytes);
    const bool le = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    const bool be = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
    if (le || be) {
      encoding_ = Encoding::Utf16;
      const size_t units = (bytes.size() - 2) / 2;  // an odd last byte is dropped
      wide_.resize(units);
      for (size_t i = 0; i < units; ++i) {
        const unsigned char a = static_cast<unsigned char>(bytes[2 + 2 * i]);
        const unsigned char b = static_cast<unsigned char>(bytes[3 + 2 * i]);
        wide_[i] = static_cast<char16_t>(le ? (a | (b << 8)) : ((a << 8) | b));
      }
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
      encoding_ = Encoding::Utf8;
      bytes_ = bytes.substr(3);
    } else {
      encoding_ = LooksLikeUtf8(bytes) ? Encoding::Utf8 : Encoding::Ansi;
      bytes_ = bytes;
    }
  }

  // Calls visit(line) for every line, in order. A line ends at CRLF, a lone CR or a lone
  // LF; LF CR is two breaks; a break at the very end opens no further line.
  template <typename Visit>
  void ForEachLine(Visit&& visit) const {
    if (encoding_ == Encoding::Utf16)
      Split(std::u16string_view(wide_), visit);
    else
      Split(bytes_, visit);
  }

  std::u16string ToUtf16(std::string_view line) const {
    return encoding_ == Encoding::Ansi ? platform::FromAnsi(std::string(line)) : platform::FromUtf8(std::string(line));
  }
  std::u16string ToUtf16(std::u16string_view line) const { return std::u16string(line); }

  // The line in the system code page: an ANSI file's bytes exactly as they are.
  std::string ToSystemCodePage(std::string_view line) const {
    return encoding_ == Encoding::Ansi ? std::string(line) : platform::ToAnsi(ToUtf16(line));
  }
  std::string ToSystemCodePage(std::u16string_view line) const { return platform::ToAnsi(ToUtf16(line)); }

 private:
  template <typename Char, typename Visit>
  static void Split(std::basic_string_view<Char> text, Visit& visit) {
    size_t pos = 0;
    while (pos < text.size()) {
      const size_t start = pos;
      while (pos < text.size() && text[pos] != Char('\r') && text[pos] != Char('\n')) ++pos;
      visit(text.substr(start, pos - start));
      if (pos < text.size() && text[pos] == Char('\r')) ++pos;
      if (pos < text.size() && text[pos] == Char('\n')) ++pos;
    }
  }

  Encoding encoding_ = Encoding::Ansi;
  std::string_view bytes_;
  std::u16string wide_;
};

// Meanings and readings must hold something visible-ish: not empty, not one lone space.
bool HasText(const std::u16string& line) { return !line.empty() && line != u" " && line != u"\u3000"; }

// Walks the whole groups after the header and calls visit(entry, valid) for each, in order.
// A group is visited at its reading line, so a last group of one or two lines (and so any
// file of fewer than 18 lines) yields nothing.
template <typename Visit>
void ForEachGroup(const std::string& fileBytes, Visit&& visit) {
  const AddedFileText text(fileBytes);
  size_t index = 0;
  IdiomEntry entry;
  text.ForEachLine([&](auto line) {
    const size_t at = index++;
    if (at < kHeaderLines) return;
    switch ((at - kHeaderLines) % kGroupLines) {
      case 0:
        entry.Idiom = text.ToUtf16(line);
        break;
      case 1:
        entry.Meaning = text.ToUtf16(line);
        break;
      default:
        entry.Reading = text.ToUtf16(line);
        visit(entry, entry.Idiom.size() == 4 && HasText(entry.Meaning) && HasText(entry.Reading));
        break;
    }
  });
}

bool ReadUserFile(const std::u16string& userDataFolder, std::string& bytes) {
  return platform::ReadFileBytes(AddedIdiomFilePath(userDataFolder), bytes);
}

}  // namespace

std::u16string AddedIdiomFilePath(const std::u16string& userDataFolder) {
  return store::UserFilePath(userDataFolder, kAddedIdiomFileName);
}

std::u16string AddedIdiomTemplatePath(const std::u16string& exeFolder) {
  return platform::JoinPath(exeFolder, std::u16string(u"PomuranScrData\\") + kAddedIdiomFileName);
}

std::vector<IdiomEntry> ParseAddedIdioms(const std::string& fileBytes) {
  std::vector<IdiomEntry> entries;
  ForEachGroup(fileBytes, [&](IdiomEntry& entry, bool valid) {
    if (valid) entries.push_back(std::move(entry));
  });
  entries.shrink_to_fit();
  return entries;
}

int CountValidAddedIdioms(const std::string& fileBytes) { return CountAddedIdiomGroups(fileBytes).valid; }

AddedIdiomCounts CountAddedIdiomGroups(const std::string& fileBytes) {
  AddedIdiomCounts counts;
  ForEachGroup(fileBytes, [&](const IdiomEntry&, bool valid) { ++(valid ? counts.valid : counts.skipped); });
  return counts;
}

// A file too large to hold in memory is treated like a missing one rather than ending the
// process: the screen then runs with the built-in idioms only.
std::vector<IdiomEntry> LoadAddedIdioms(const std::u16string& userDataFolder) {
  try {
    std::string bytes;
    if (!ReadUserFile(userDataFolder, bytes)) return {};
    return ParseAddedIdioms(bytes);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

int CountAddedIdioms(const std::u16string& userDataFolder) { return CountAddedIdiomFile(userDataFolder).valid; }

AddedIdiomCounts CountAddedIdiomFile(const std::u16string& userDataFolder) {
  try {
    std::string bytes;
    if (!ReadUserFile(userDataFolder, bytes)) return {};
    return CountAddedIdiomGroups(bytes);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

bool EnsureAddedIdiomFile(const std::u16string& userDataFolder, const std::u16string& exeFolder) {
  const std::u16string target = AddedIdiomFilePath(userDataFolder);
  if (platform::FileExists(target)) return true;
  if (!platform::DirectoryExists(userDataFolder)) platform::CreateDirectories(userDataFolder);
  platform::CopyFileTo(AddedIdiomTemplatePath(exeFolder), target, /*failIfExists=*/true);
  return platform::FileExists(target);
}

bool MarupokoInstalled(const std::u16string& exeFolder) {
  return platform::FileExists(exeFolder + kMarupokoProgram) && platform::DirectoryExists(exeFolder + kMarupokoFolder);
}

bool MarupokoExportOffered(bool marupokoTicked, const std::u16string& userDataFolder,
                           const std::u16string& exeFolder) {
  return marupokoTicked && CountAddedIdioms(userDataFolder) > 0 &&
         platform::DirectoryExists(exeFolder + kMarupokoFolder) && platform::FileExists(exeFolder + kMarupokoProgram);
}

std::string MakeMarupokoExport(const std::string& fileBytes) {
  const AddedFileText text(fileBytes);
  std::string out;
  size_t index = 0;
  text.ForEachLine([&](auto line) {
    if (index++ < kHeaderLines) return;
    out += text.ToSystemCodePage(line);
    out += "\r\n";
  });
  return out;
}

bool ExportToMarupoko(const std::u16string& userDataFolder, const std::u16string& exeFolder) {
  try {
    std::string bytes;
    if (!ReadUserFile(userDataFolder, bytes)) return false;
    const std::string exported = MakeMarupokoExport(bytes);
    return platform::WriteFileBytes(platform::JoinPath(exeFolder, std::u16string(kMarupokoFolder) + u"\\" + kMarupokoExportName), exported);
  } catch (const std::bad_alloc&) {
    return false;
  }
}
