// Private-profile reading and writing over the bytes of an INI file (rules in ini_file.h).
//
// The file is parsed in bytes: line ends, blanks, '=', ';' and quotes can never be the second
// byte of a double-byte character, so they are safe to look for directly. Names are compared
// as UTF-16, and the ']' of a section header is searched in UTF-16, because ']' can be a
// trailing byte in Shift-JIS.
#include "store/ini_file.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/text.h"

namespace store {
namespace {

// The characters the profile functions skip around names and values; ^Z is the old DOS
// end-of-file mark, found at the end of files copied from old media.
bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x1A; }

std::u16string Trim(const std::u16string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Names compare without regard to the case of ASCII letters, as the system's profile
// functions do; other letters (full-width ones included) must match exactly.
char16_t FoldCase(char16_t c) { return c >= u'a' && c <= u'z' ? c - 0x20 : c; }

struct Line {
  size_t begin = 0;      // first byte of the line
  size_t end = 0;        // end of its content, where the line end starts
  size_t next = 0;       // first byte after the line end
  size_t textBegin = 0;  // content without surrounding blanks
  size_t textEnd = 0;
  bool blank() const { return textBegin == textEnd; }
  bool terminated() const { return next > end; }
};

// One "key=value" (or bare "key") line of a section.
struct Entry {
  size_t line = 0;
  size_t nameEnd = 0;     // end of the key name without trailing blanks
  bool hasValue = false;  // the line holds an '='
  size_t equals = 0;      // position of the '='
  size_t valueBegin = 0;  // the value without surrounding blanks
  size_t valueEnd = 0;
};

class Document {
 public:
  explicit Document(const std::string& bytes) : bytes_(bytes) { Split(); }

  const std::vector<Line>& lines() const { return lines_; }

  // Finds the first section of that name: its header line and the line after its last.
  bool FindSection(const std::u16string& name, size_t& header, size_t& end) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
      std::u16string found;
      if (!SectionName(i, found) || !IniNamesEqual(found, name)) continue;
      header = i;
      end = i + 1;
      std::u16string ignored;
      while (end < lines_.size() && !SectionName(end, ignored)) ++end;
      return true;
    }
    return false;
  }

  // The entries of the lines first..end-1 that are neither blank nor comments.
  std::vector<Entry> Entries(size_t first, size_t end) const {
    std::vector<Entry> entries;
    for (size_t i = first; i < end; ++i) {
      const Line& l = lines_[i];
      if (l.blank() || bytes_[l.textBegin] == ';') continue;
      Entry e;
      e.line = i;
      size_t eq = std::find(bytes_.begin() + l.textBegin, bytes_.begin() + l.textEnd, '=') - bytes_.begin();
      e.hasValue = eq < l.textEnd;
      if (e.hasValue) {
        e.equals = eq;
        e.nameEnd = eq;
        while (e.nameEnd > l.textBegin && IsBlank(static_cast<unsigned char>(bytes_[e.nameEnd - 1]))) --e.nameEnd;
        e.valueBegin = eq + 1;
        while (e.valueBegin < l.textEnd && IsBlank(static_cast<unsigned char>(bytes_[e.valueBegin]))) ++e.valueBegin;
        e.valueEnd = l.textEnd;
      } else {
        e.nameEnd = l.textEnd;
      }
      entries.push_back(e);
    }
    return entries;
  }

  std::u16string Name(const Entry& e) const {
    const Line& l = lines_[e.line];
    return platform::FromAnsi(bytes_.substr(l.textBegin, e.nameEnd - l.textBegin));
  }

  // The first entry of the key in the section, if any.
  std::optional<Entry> FindEntry(size_t header, size_t end, const std::u16string& key) const {
    for (const Entry& e : Entries(header + 1, end))
      if (IniNamesEqual(Name(e), key)) return e;
    return std::nullopt;
  }

  std::string Slice(size_t begin, size_t end) const { return bytes_.substr(begin, end - begin); }

 private:
  void Split() {
    size_t pos = 0;
    while (pos < bytes_.size()) {
      Line l;
      l.begin = pos;
      l.end = pos;
      while (l.end < bytes_.size() && bytes_[l.end] != '\n' && bytes_[l.end] != '\r') ++l.end;
      l.next = l.end;
      if (l.next < bytes_.size()) {
        bool crlf = bytes_[l.next] == '\r' && l.next + 1 < bytes_.size() && bytes_[l.next + 1] == '\n';
        l.next += crlf ? 2 : 1;
      }
      l.textBegin = l.begin;
      l.textEnd = l.end;
      while (l.textBegin < l.textEnd && IsBlank(static_cast<unsigned char>(bytes_[l.textBegin]))) ++l.textBegin;
      while (l.textEnd > l.textBegin && IsBlank(static_cast<unsigned char>(bytes_[l.textEnd - 1]))) --l.textEnd;
      lines_.push_back(l);
      pos = l.next;
    }
  }

  // True when the line is a section header "[name]"; the name runs to the last ']'.
  bool SectionName(size_t i, std::u16string& name) const {
    const Line& l = lines_[i];
    if (l.blank() || bytes_[l.textBegin] != '[') return false;
    std::u16string inside = platform::FromAnsi(bytes_.substr(l.textBegin + 1, l.textEnd - l.textBegin - 1));
    size_t close = inside.rfind(u']');
    if (close == std::u16string::npos) return false;
    name = Trim(inside.substr(0, close));
    return true;
  }

  const std::string& bytes_;
  std::vector<Line> lines_;
};

// Reads the file; a missing file reads as empty. False when it exists but cannot be read.
bool LoadBytes(const std::u16string& path, std::string& bytes, bool& exists) {
  exists = platform::FileExists(path);
  if (!exists) {
    bytes.clear();
    return true;
  }
  return platform::ReadFileBytes(path, bytes);
}

// What the read buffer lets through: at most kReadBufferBytes - 1 bytes, never half of a
// double-byte character.
std::u16string ThroughReadBuffer(const std::string& value) {
  const size_t limit = IniFile::kReadBufferBytes - 1;
  std::u16string whole = platform::FromAnsi(value);
  if (value.size() <= limit) return whole;
  std::u16string cut = platform::FromAnsi(value.substr(0, limit));
  size_t same = 0;
  while (same < cut.size() && same < whole.size() && cut[same] == whole[same]) ++same;
  return whole.substr(0, same);
}

}  // namespace

bool IniNamesEqual(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

std::optional<std::u16string> IniFile::Read(const std::u16string& section, const std::u16string& key) const {
  std::string bytes;
  bool exists = false;
  if (!LoadBytes(path_, bytes, exists) || !exists) return std::nullopt;
  Document doc(bytes);
  size_t header = 0, end = 0;
  if (!doc.FindSection(Trim(section), header, end)) return std::nullopt;
  std::optional<Entry> e = doc.FindEntry(header, end, Trim(key));
  if (!e || !e->hasValue) return std::nullopt;
  std::string value = doc.Slice(e->valueBegin, e->valueEnd);
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    value = value.substr(1, value.size() - 2);
  return ThroughReadBuffer(value);
}

std::u16string IniFile::ReadString(const std::u16string& section, const std::u16string& key,
                                   const std::u16string& defaultValue) const {
  std::optional<std::u16string> value = Read(section, key);
  return value ? *value : defaultValue;
}

std::vector<std::u16string> IniFile::KeyNames(const std::u16string& section) const {
  std::vector<std::u16string> names;
  std::string bytes;
  bool exists = false;
  if (!LoadBytes(path_, bytes, exists) || !exists) return names;
  Document doc(bytes);
  size_t header = 0, end = 0;
  if (!doc.FindSection(Trim(section), header, end)) return names;
  for (const Entry& e : doc.Entries(header + 1, end))
    if (e.hasValue) names.push_back(doc.Name(e));
  return names;
}

bool IniFile::ValueExists(const std::u16string& section, const std::u16string& key) const {
  std::u16string wanted = Trim(key);
  for (const std::u16string& name : KeyNames(section))
    if (IniNamesEqual(name, wanted)) return true;
  return false;
}

bool IniFile::WriteString(const std::u16string& section, const std::u16string& key,
                          const std::u16string& value) const {
  std::string bytes;
  bool exists = false;
  if (!LoadBytes(path_, bytes, exists)) return false;
  const std::u16string sectionName = Trim(section), keyName = Trim(key);
  const std::string ansiValue = platform::ToAnsi(value);
  const std::string newLine = platform::ToAnsi(keyName) + "=" + ansiValue + "\r\n";

  Document doc(bytes);
  std::string out;
  size_t header = 0, end = 0;
  if (!doc.FindSection(sectionName, header, end)) {
    out = bytes;
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += "\r\n";
    out += "[" + platform::ToAnsi(sectionName) + "]\r\n" + newLine;
  } else if (std::optional<Entry> e = doc.FindEntry(header, end, keyName)) {
    const Line& l = doc.lines()[e->line];
    // Only the old value is replaced; a bare "key" line gains its '='.
    size_t from = !e->hasValue ? e->nameEnd : (e->valueBegin < e->valueEnd ? e->valueBegin : e->equals + 1);
    std::string replacement = (e->hasValue ? "" : "=") + ansiValue;
    out = bytes.substr(0, from) + replacement + bytes.substr(l.end);
  } else {
    size_t last = header;
    for (size_t i = header + 1; i < end; ++i)
      if (!doc.lines()[i].blank()) last = i;
    const Line& l = doc.lines()[last];
    out = bytes.substr(0, l.next) + (l.terminated() ? "" : "\r\n") + newLine + bytes.substr(l.next);
  }
  return platform::WriteFileBytes(path_, out);
}

}  // namespace store
