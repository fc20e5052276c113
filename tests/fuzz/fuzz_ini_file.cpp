// The INI reader and writer on any file. Input: "section\0key\0value\0" followed by the
// file's bytes; without three NULs the whole input is the file and the names are fixed.
// Every read runs on the file; then the value is written and, when the names and the
// value are ones the format can hold, read back unchanged.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/system/files.h"
#include "platform/text/text.h"
#include "store/ini_file.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x1A; }

std::u16string Trim(const std::u16string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Text that survives the trip through the code page unchanged.
bool SurvivesCodePage(const std::u16string& text) { return platform::FromAnsi(platform::ToAnsi(text)) == text; }

bool HasLineBreakOrNul(const std::u16string& text) {
  return text.find_first_of(std::u16string(u"\r\n\0", 3)) != std::u16string::npos;
}

bool PlainName(const std::u16string& name, bool isKey) {
  if (name.empty() || IsBlank(name.front()) || IsBlank(name.back())) return false;
  if (HasLineBreakOrNul(name) || !SurvivesCodePage(name)) return false;
  // A key line with an '=' in its name, or one that reads as a comment or a section header,
  // is another line once written.
  if (isKey && (name.find(u'=') != std::u16string::npos || name[0] == u';' || name[0] == u'[')) return false;
  return true;
}

bool PlainValue(const std::u16string& value) {
  if (HasLineBreakOrNul(value) || !SurvivesCodePage(value)) return false;
  if (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back()))) return false;
  if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0]) return false;
  return platform::ToAnsi(value).size() < store::IniFile::kReadBufferBytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input = fuzzing::Bytes(data, size);
  std::u16string section = u"Settei", key = u"BallSpeed", value = u"7";
  std::string file = input;
  std::vector<std::string> fields;
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    size_t nul = input.find('\0', at);
    if (nul == std::string::npos) break;
    fields.push_back(input.substr(at, nul - at));
    at = nul + 1;
  }
  if (fields.size() == 3) {
    section = platform::FromAnsi(fields[0]);
    key = platform::FromAnsi(fields[1]);
    value = platform::FromAnsi(fields[2]);
    file = input.substr(at);
  }

  const std::u16string path = fuzzing::ScratchFolder() + u"\\Settei.ini";
  FUZZ_CHECK(platform::WriteFileBytes(path, file));
  store::IniFile ini(path);

  std::optional<std::u16string> before = ini.Read(section, key);
  FUZZ_CHECK(ini.ReadString(section, key, u"\uFFFF") == (before ? *before : u"\uFFFF"));
  std::vector<std::u16string> names = ini.KeyNames(section);
  bool listed = false;
  for (const std::u16string& name : names) listed = listed || store::IniNamesEqual(name, Trim(key));
  FUZZ_CHECK(ini.ValueExists(section, key) == listed);
  if (before) FUZZ_CHECK(before->size() < store::IniFile::kReadBufferBytes);

  FUZZ_CHECK(ini.WriteString(section, key, value));
  if (PlainName(section, false) && PlainName(key, true) && PlainValue(value)) {
    std::optional<std::u16string> after = ini.Read(section, key);
    FUZZ_CHECK(after && *after == value);
    FUZZ_CHECK(ini.ValueExists(section, key));
  }
  return 0;
}
