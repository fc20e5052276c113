// Typed access to "Settei.ini" and the screen's start-up reading of it.
#include "store/settings_file.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/system/paths.h"
#include "platform/system/files.h"
#include "platform/text/fonts.h"
#include "platform/forms/message_box.h"
#include "platform/text/text.h"
#include "store/folders.h"
#include "store/font_style.h"

namespace store {
namespace {

// Gives 0 to 15 for a digit of either case and -1 for other characters. The caller also checks the
// result against its base, so 'a' gives 10 and is refused in a decimal number.
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

std::u16string Decimal(long long n) { return platform::FromUtf8(std::to_string(n)); }

}  // namespace

// Takes leading blanks, one optional sign, an optional "$" or "0x" prefix, then digits up to the
// very end: a trailing blank fails the parse. `value` is written only on success.
bool ParseSettingInteger(const std::u16string& text, int& value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int base = 10;
  if (i < text.size() && text[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // Without this test "", "-" and "$" would skip the digit loop and be accepted as 0.
  if (i == text.size()) return false;
  // Decimal numbers must fit in a signed 32-bit integer; hexadecimal ones in 32 bits, so that
  // "$FFFFFFFF" is -1 as the library reads it.
  const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  uint64_t n = 0;
  for (; i < text.size(); ++i) {
    int d = HexDigit(text[i]);
    if (d < 0 || d >= base) return false;
    n = n * base + d;
    // Testing after each digit keeps n within 32 bits before the next multiplication, so the
    // 64-bit number cannot wrap however long the text is.
    if (n > limit) return false;
  }
  // Unsigned negation wraps: "-5" becomes 0xFFFFFFFB, which the signed cast turns back into -5.
  // The sign works on hexadecimal too, so "-$10" gives -16.
  uint32_t bits = static_cast<uint32_t>(negative ? (0 - n) : n);
  value = static_cast<int32_t>(bits);
  return true;
}

// Index 0 is stored under "2" and index 5 under "7"; StoredPictureIndexes undoes the same offset.
// Widening first keeps the addition from overflowing an int.
std::u16string PictureKeyName(int index) { return Decimal(static_cast<long long>(index) + 2); }

SettingsSnapshot::SettingsSnapshot(std::u16string userDataFolder, bool exists, IniDocument document)
    : folder_(std::move(userDataFolder)), exists_(exists), document_(std::move(document)) {}

// Any non-zero integer reads as true, "-1" included; text that is no integer, such as "true",
// gives the default.
bool SettingsSnapshot::ReadBool(const BoolSetting& s, bool defaultValue) const {
  return ReadInt(IntSetting{s.section, s.key, defaultValue ? 1 : 0}) != 0;
}

int SettingsSnapshot::ReadInt(const IntSetting& s, int defaultValue) const {
  std::optional<std::u16string> text = document_.Read(s.section, s.key);
  int value = 0;
  return text && ParseSettingInteger(*text, value) ? value : defaultValue;
}

// The default replaces only a missing key; a key stored with nothing after its '=' reads as an
// empty string.
std::u16string SettingsSnapshot::ReadString(const StringSetting& s) const {
  return document_.Read(s.section, s.key).value_or(s.defaultValue);
}

std::u16string SettingsSnapshot::ReadPicturePath(int index) const {
  return document_.Read(settings::kPictureSection, PictureKeyName(index)).value_or(std::u16string());
}

// Works from the keys present instead of counting up to `count`. With a count of 3, keys "4", "2"
// and "5" give indexes 0 and 2; "5" would be index 3 and is left out.
std::vector<int> SettingsSnapshot::StoredPictureIndexes(int count) const {
  std::vector<int> indexes;
  for (const std::u16string& name : document_.KeyNames(settings::kPictureSection)) {
    // Only the plain decimal spelling names a picture key ("02" is another key than "2").
    if (name.empty() || name.size() > 10 || name[0] == u'0') continue;
    // The name has at most ten characters here, so n stays far inside a long long.
    long long n = 0;
    bool digits = true;
    for (char16_t c : name) {
      if (c < u'0' || c > u'9') digits = false;
      else n = n * 10 + (c - u'0');
    }
    // Being below an int count makes the narrowing cast lossless; a count of zero or less lets
    // nothing through.
    if (digits && n >= 2 && n - 2 < count) indexes.push_back(static_cast<int>(n - 2));
  }
  // Keys may stand in any order and be repeated in the file. Sorting restores index order and
  // brings duplicates together, which std::unique needs.
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  return indexes;
}

std::optional<uint8_t> SettingsSnapshot::ReadFontStyle() const { return store::ReadFontStyle(folder_); }

SettingsFile::SettingsFile(std::u16string userDataFolder)
    : folder_(std::move(userDataFolder)), ini_(UserFilePath(folder_, u"Settei.ini")) {}

bool SettingsFile::Exists() const { return platform::FileExists(Path()); }

std::vector<std::u16string> SettingsFile::UnreadableFiles() const {
  std::vector<std::u16string> paths;
  if (ini_.Unreadable()) paths.push_back(Path());
  if (FontStyleUnreadable(folder_)) paths.push_back(FontStylePath(folder_));
  return paths;
}

SettingsSnapshot SettingsFile::Load() const {
  // A file that cannot be read is read as a missing one: every value its default.
  bool unreadable = false;
  IniDocument document = Exists() ? ini_.Load(&unreadable) : IniDocument();
  return SettingsSnapshot(folder_, Exists() && !unreadable, std::move(document));
}

void SettingsFile::Save(const std::vector<IniValue>& values) const {
  // Without a user data folder there is no file to write: the message names the file alone.
  const platform::HandlerError cannotWrite((Path().empty() ? std::u16string(u"Settei.ini") : Path()) + u" に書き込めません");
  // The file is in the ANSI code page: a value it cannot spell (a path with such a
  // character) would be stored as another text and later name another file, or none.
  for (const IniValue& v : values)
    if (!platform::ToAnsiExactly(v.section) || !platform::ToAnsiExactly(v.key) || !platform::ToAnsiExactly(v.value))
      throw cannotWrite;
  EnsureUserDataFolder(folder_);
  if (!ini_.WriteStrings(values)) throw cannotWrite;
}

void SettingsFile::WriteBool(const BoolSetting& s, bool value) const {
  Save({IniValue{s.section, s.key, value ? u"1" : u"0"}});
}

void SettingsFile::WriteInt(const IntSetting& s, int value) const { Save({IniValue{s.section, s.key, Decimal(value)}}); }

void SettingsFile::WriteString(const StringSetting& s, const std::u16string& value) const {
  Save({IniValue{s.section, s.key, value}});
}

void SettingsFile::WritePicturePath(int index, const std::u16string& path) const {
  Save({IniValue{settings::kPictureSection, PictureKeyName(index), path}});
}

std::optional<uint8_t> SettingsFile::ReadFontStyle() const { return store::ReadFontStyle(folder_); }

void SettingsFile::WriteFontStyle(uint8_t style) const {
  EnsureUserDataFolder(folder_);
  if (!store::WriteFontStyle(folder_, style))
    throw platform::HandlerError(u"ファイル " + (folder_.empty() ? std::u16string(u"record.dat") : FontStylePath(folder_)) +
                                 u" を作成できません");
}

void SettingsWrites::WriteBool(const BoolSetting& s, bool value) {
  values_.push_back({s.section, s.key, value ? u"1" : u"0"});
}

void SettingsWrites::WriteInt(const IntSetting& s, int value) { values_.push_back({s.section, s.key, Decimal(value)}); }

void SettingsWrites::WriteString(const StringSetting& s, const std::u16string& value) {
  values_.push_back({s.section, s.key, value});
}

void SettingsWrites::WritePicturePath(int index, const std::u16string& path) {
  values_.push_back({settings::kPictureSection, PictureKeyName(index), path});
}

// Queued values are written in order in one save, so the later of two values for a key wins. The
// queue is kept, and another call writes it again.
void SettingsWrites::Save() const { file_.Save(values_); }

// The stored name must match an installed one exactly, case included. An unknown style does not
// reject the font; it is passed on as empty.
std::optional<StoredFont> ReadInstalledFont(const SettingsSnapshot& file) {
  std::u16string name = file.ReadString(settings::kFontName);
  std::vector<std::u16string> installed = platform::InstalledScreenFonts();
  if (std::find(installed.begin(), installed.end(), name) == installed.end()) return std::nullopt;
  return StoredFont{name, file.ReadFontStyle()};
}

ScreenSettings ReadScreenSettings(const std::u16string& userDataFolder, const std::u16string& exeFolder,
                                  int addedIdiomCount) {
  using namespace settings;
  ScreenSettings s;
  s.Sound = true;
  s.PictureList = {platform::JoinPath(exeFolder, u"PomuranScrData\\Haikei.bmp"),
                   platform::JoinPath(exeFolder, u"PomuranScrData\\Haikei1.jpg")};
  // One reading of the file serves every key below.
  const SettingsSnapshot file = SettingsFile(userDataFolder).Load();
  if (!file.Exists()) return s;

  if (file.Has(kFontName)) {
    if (std::optional<StoredFont> font = ReadInstalledFont(file)) {
      s.FontChosen = true;
      s.FontName = font->name;
      s.FontStyleKnown = font->style.has_value();
      s.FontStyle = font->style.value_or(0);
    }
  }
  if (file.Has(kImiHyoji)) s.ImiHyoji = file.ReadBool(kImiHyoji);
  if (file.Has(kSound)) s.Sound = file.ReadBool(kSound);
  s.NoShow = file.ReadBool(kNoShow);
  if (!s.NoShow && file.ReadBool(kPictureAdd)) {
    // Keys that are not in the file read as "" and name no file, so only the stored ones are
    // read: a hand-written huge "Count" costs nothing.
    int count = file.ReadInt(kPictureCount, kScreenPictureCountDefault);
    for (int index : file.StoredPictureIndexes(count)) {
      std::u16string path = file.ReadPicturePath(index);
      if (!path.empty() && platform::FileExists(path)) s.PictureList.push_back(path);
    }
  }
  if (addedIdiomCount >= 1 && file.ReadBool(kYusen)) s.PriorityActive = true;
  if (file.ReadBool(kBgmSingle)) {
    s.MusicFile = file.ReadString(kBgmName);
    s.BgmOn = true;
  }
  if (file.ReadBool(kBgmRandom)) {
    s.MusicFolder = file.ReadString(kBgmFolda);
    s.BgmOn = true;
  }
  // The dialog writes 1 to 10; a hand-written value outside that range would leave the fall
  // timer without a usable interval (0 or negative) or make it absurdly slow, so it is held
  // to the range the dialog offers.
  s.BallSpeed = file.ReadInt(kBallSpeed);
  s.FallIntervalMs = std::clamp(s.BallSpeed, kBallSpeedMin, kBallSpeedMax) * kFallStepMs;
  return s;
}

}  // namespace store
