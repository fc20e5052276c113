// The settings file "Settei.ini" in the user's data folder: the one table of its sections,
// keys, types and defaults, typed reading and writing of single keys, and the screen's reading
// of the whole file at its start.
//
// Booleans are written "1"/"0" and read as integers (any non-zero number is true); integers
// are decimal text; a missing key or a value that is not a number gives the default. Every
// read opens the file, reads it and closes it again (a snapshot serves many reads from one
// reading); every write or group of writes reads the file, changes it and saves it in one go.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/ini_file.h"

namespace store {

struct BoolSetting {
  const char16_t* section;
  const char16_t* key;
  bool defaultValue;
};
struct IntSetting {
  const char16_t* section;
  const char16_t* key;
  int defaultValue;
};
struct StringSetting {
  const char16_t* section;
  const char16_t* key;
  const char16_t* defaultValue;
};

// Every key of "Settei.ini" besides the numbered picture keys.
namespace settings {
inline constexpr BoolSetting kImiHyoji{u"Settei", u"ImiHyoji", false};
inline constexpr BoolSetting kSound{u"Settei", u"Sound", true};
inline constexpr IntSetting kBallSpeed{u"Settei", u"BallSpeed", 5};  // 1 (fast) to 10 (slow)
inline constexpr BoolSetting kNoShow{u"Picture", u"NoShow", false};
inline constexpr BoolSetting kPictureAdd{u"Picture", u"Add", false};
// The number of the user's pictures. The dialogs read it with this default; the screen with
// kScreenPictureCountDefault.
inline constexpr IntSetting kPictureCount{u"Picture", u"Count", 0};
inline constexpr int kScreenPictureCountDefault = 1;
// The user's picture i (from 0) is the key named i + 2 of this section (default "").
inline constexpr const char16_t* kPictureSection = u"Picture";
inline constexpr BoolSetting kYusen{u"TuikaJukugo", u"Yusen", false};
inline constexpr BoolSetting kMarupoko{u"TuikaJukugo", u"Marupoko", false};
inline constexpr BoolSetting kBgmSingle{u"BGM", u"Single", false};
inline constexpr BoolSetting kBgmRandom{u"BGM", u"Random", false};
inline constexpr StringSetting kBgmName{u"BGM", u"Name", u""};
inline constexpr StringSetting kBgmFolda{u"BGM", u"Folda", u""};
inline constexpr StringSetting kFontName{u"Font", u"Name", u"ＭＳ Ｐ明朝"};

// The fall timer's step per unit of BallSpeed, and the range the dialog offers.
inline constexpr int kFallStepMs = 150;
inline constexpr int kBallSpeedMin = 1;
inline constexpr int kBallSpeedMax = 10;
}  // namespace settings

// Reads an integer the way the component library's INI object does: optional blanks and
// sign, then decimal digits, or hexadecimal digits after "0x", "0X" or "$" (up to 32 bits).
// False when the text is not such a number or does not fit in 32 bits.
bool ParseSettingInteger(const std::u16string& text, int& value);

// The name of the key of the user's picture `index` (0 -> "2").
std::u16string PictureKeyName(int index);

// "Settei.ini" of one user data folder as read at one moment: every typed read answers from
// the same text, so reading many keys (thousands of picture keys) costs one read of the file.
class SettingsSnapshot {
 public:
  SettingsSnapshot(std::u16string userDataFolder, bool exists, IniDocument document);

  const std::u16string& Folder() const { return folder_; }
  // The file existed, and could be read, when it was read.
  bool Exists() const { return exists_; }

  // True when the key is in the file with a value.
  bool Has(const BoolSetting& s) const { return document_.ValueExists(s.section, s.key); }
  bool Has(const IntSetting& s) const { return document_.ValueExists(s.section, s.key); }
  bool Has(const StringSetting& s) const { return document_.ValueExists(s.section, s.key); }

  // Reads with the table's default, or with the default given.
  bool ReadBool(const BoolSetting& s) const { return ReadBool(s, s.defaultValue); }
  bool ReadBool(const BoolSetting& s, bool defaultValue) const;
  int ReadInt(const IntSetting& s) const { return ReadInt(s, s.defaultValue); }
  int ReadInt(const IntSetting& s, int defaultValue) const;
  std::u16string ReadString(const StringSetting& s) const;
  // The path of the user's picture `index` (key index + 2), "" when missing.
  std::u16string ReadPicturePath(int index) const;
  // The indexes 0 .. count-1 whose picture key is in the file with a value, ascending.
  // Every other index reads as "", so a reader can skip it without reading.
  std::vector<int> StoredPictureIndexes(int count) const;

  // "record.dat" beside the settings, read now: nothing when missing or unreadable.
  std::optional<uint8_t> ReadFontStyle() const;

 private:
  std::u16string folder_;
  bool exists_ = false;
  IniDocument document_;
};

// The settings file of one user data folder. Holds only the paths; nothing is cached: each
// read below reads the file anew (Load reads it once for many keys).
class SettingsFile {
 public:
  explicit SettingsFile(std::u16string userDataFolder);

  const std::u16string& Folder() const { return folder_; }
  // UserDataFolder + "\Settei.ini".
  const std::u16string& Path() const { return ini_.Path(); }
  bool Exists() const;

  // The file as it is now, for reading many keys.
  SettingsSnapshot Load() const;

  // Single reads; each reads the file.
  bool Has(const BoolSetting& s) const { return Load().Has(s); }
  bool Has(const IntSetting& s) const { return Load().Has(s); }
  bool Has(const StringSetting& s) const { return Load().Has(s); }
  bool ReadBool(const BoolSetting& s) const { return Load().ReadBool(s); }
  bool ReadBool(const BoolSetting& s, bool defaultValue) const { return Load().ReadBool(s, defaultValue); }
  int ReadInt(const IntSetting& s) const { return Load().ReadInt(s); }
  int ReadInt(const IntSetting& s, int defaultValue) const { return Load().ReadInt(s, defaultValue); }
  std::u16string ReadString(const StringSetting& s) const { return Load().ReadString(s); }
  std::u16string ReadPicturePath(int index) const { return Load().ReadPicturePath(index); }
  std::vector<int> StoredPictureIndexes(int count) const { return Load().StoredPictureIndexes(count); }

  // Writes one key. Makes sure the folder exists first; when the value cannot be written,
  // or the ANSI code page cannot spell it exactly (platform::ToAnsiExactly), throws
  // platform::HandlerError("<Path()> に書き込めません"). Values written before stay.
  void WriteBool(const BoolSetting& s, bool value) const;
  void WriteInt(const IntSetting& s, int value) const;
  void WriteString(const StringSetting& s, const std::u16string& value) const;
  void WritePicturePath(int index, const std::u16string& path) const;

  // "record.dat" beside the settings: nothing when missing or unreadable (style unknown).
  std::optional<uint8_t> ReadFontStyle() const;
  // The paths of the settings file and "record.dat" when they exist but cannot be read
  // (larger than IniFile::kMaxFileBytes, not a file, or a failed read): their values are the
  // defaults, and they are left as they are (a write to them fails).
  std::vector<std::u16string> UnreadableFiles() const;
  // Makes sure the folder exists and creates or replaces "record.dat" with the style byte;
  // throws platform::HandlerError("ファイル <path> を作成できません") when it cannot.
  void WriteFontStyle(uint8_t style) const;

 private:
  friend class SettingsWrites;
  void Save(const std::vector<IniValue>& values) const;

  std::u16string folder_;
  IniFile ini_;
};

// Writes of many keys collected in order and saved in one write of the file: the file ends as
// the same single writes would leave it, but either all of them reach it or none does.
class SettingsWrites {
 public:
  explicit SettingsWrites(SettingsFile file) : file_(std::move(file)) {}

  void WriteBool(const BoolSetting& s, bool value);
  void WriteInt(const IntSetting& s, int value);
  void WriteString(const StringSetting& s, const std::u16string& value);
  void WritePicturePath(int index, const std::u16string& path);

  // Makes sure the folder exists and saves every write collected so far into the file as it
  // is now. Throws platform::HandlerError("<Path()> に書き込めません") when the file cannot be
  // written or a value cannot be spelled in the code page; nothing of these writes is stored
  // then, and the file keeps its old bytes.
  void Save() const;

 private:
  SettingsFile file_;
  std::vector<IniValue> values_;
};

// A stored font whose face name is installed, with the style of "record.dat" when that file
// could be read.
struct StoredFont {
  std::u16string name;
  std::optional<uint8_t> style;  // nothing: keep the design style
};
// Reads "Font" "Name" (default "ＭＳ Ｐ明朝") and compares it with the installed screen
// fonts, exactly and case-sensitively. Only when one is equal is "record.dat" read.
std::optional<StoredFont> ReadInstalledFont(const SettingsSnapshot& settings);
inline std::optional<StoredFont> ReadInstalledFont(const SettingsFile& file) { return ReadInstalledFont(file.Load()); }

// What the screen takes from the settings at its start.
struct ScreenSettings {
  bool ImiHyoji = false, Sound = true, NoShow = false, PriorityActive = false;
  int BallSpeed = 5;          // as stored
  int FallIntervalMs = 750;   // BallSpeed clamped to 1..10, times 150 ms
  bool BgmOn = false;
  std::u16string MusicFile, MusicFolder;
  bool FontChosen = false;    // FontName is installed: use it on every letter, meaning and reading label
  std::u16string FontName;
  bool FontStyleKnown = false;  // false: "record.dat" could not be read; keep the labels' design style
  uint8_t FontStyle = 0;        // style bits of "record.dat" when FontStyleKnown
  std::vector<std::u16string> PictureList;  // never fewer than 2 entries
};

// Reads "Settei.ini" and "record.dat" of `userDataFolder` the way the screen does at its start
// (after the added idioms were loaded: `addedIdiomCount` of them). Without the file every value
// keeps its default. Never reports errors.
ScreenSettings ReadScreenSettings(const std::u16string& userDataFolder, const std::u16string& exeFolder,
                                  int addedIdiomCount);

}  // namespace store
