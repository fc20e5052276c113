// The INI text in memory: split into lines, classified and indexed once (rules in ini_file.h).
//
// The text is handled in bytes: line ends, blanks, '=', ';' and quotes can never be the
// second byte of a double-byte character, so they are safe to look for directly. Names are
// compared as UTF-16, and the ']' of a section header is searched in UTF-16, because ']' can
// be a trailing byte in Shift-JIS.
//
// A write changes one line or adds lines, and the index is brought up to date for them. When
// a written name or value would change the text's structure beyond that (a line break inside
// a value, a key line that reads as a section header), the whole text is split and indexed
// anew, so the result is always what the same bytes would give when read from a file.
#include "store/ini_document.h"

#include <algorithm>

#include "platform/text/text.h"
#include "store/ini_file.h"

namespace store {
namespace {

// The characters the profile functions skip around names and values; ^Z is the old DOS
// end-of-file mark, found at the end of files copied from old media.
bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x1A; }
bool IsBlankByte(char c) { return IsBlank(static_cast<unsigned char>(c)); }

std::u16string Trim(const std::u16string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Names compare without regard to the case of ASCII letters, as the system's profile
// functions do; other letters (full-width ones included) must match exactly. Two names are
// equal when their folded forms are.
std::u16string Folded(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 0x20);
  return s;
}

// Text of the ANSI code page as UTF-16. Names and many values are plain ASCII, which every
// ANSI code page spells alike, so they are widened directly and only the rest is converted.
std::u16string Decode(const std::string& bytes) {
  if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return platform::FromAnsi(bytes);
  return std::u16string(bytes.begin(), bytes.end());
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// What the read buffer lets through: at most kReadBufferBytes - 1 bytes, never half of a
// double-byte character.
std::u16string ThroughReadBuffer(const std::string& value) {
  const size_t limit = IniFile::kReadBufferBytes - 1;
  std::u16string whole = Decode(value);
  if (value.size() <= limit) return whole;
  std::u16string cut = platform::FromAnsi(value.substr(0, limit));
  size_t same = 0;
  while (same < cut.size() && same < whole.size() && cut[same] == whole[same]) ++same;
  return whole.substr(0, same);
}

}  // namespace

bool IniNamesEqual(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() && Folded(a) == Folded(b);
}

IniDocument::IniDocument(const std::string& bytes) { Parse(bytes); }

void IniDocument::Classify(Line& l) {
  const std::string& t = l.text;
  l.textBegin = 0;
  l.textEnd = t.size();
  while (l.textBegin < l.textEnd && IsBlankByte(t[l.textBegin])) ++l.textBegin;
  while (l.textEnd > l.textBegin && IsBlankByte(t[l.textEnd - 1])) --l.textEnd;
  l.name.clear();
  l.hasValue = false;
  if (l.textBegin == l.textEnd) {
    l.kind = Line::Kind::Blank;
    return;
  }
  if (t[l.textBegin] == ';') {
    l.kind = Line::Kind::Comment;
    return;
  }
  if (t[l.textBegin] == '[') {
    // A header's name runs to the last ']'; without one the line is an ordinary key line.
    std::u16string inside = Decode(t.substr(l.textBegin + 1, l.textEnd - l.textBegin - 1));
    size_t close = inside.rfind(u']');
    if (close != std::u16string::npos) {
      l.kind = Line::Kind::Header;
      l.name = Trim(inside.substr(0, close));
      return;
    }
  }
  l.kind = Line::Kind::Entry;
  size_t eq = std::find(t.begin() + l.textBegin, t.begin() + l.textEnd, '=') - t.begin();
  l.hasValue = eq < l.textEnd;
  if (l.hasValue) {
    l.equals = eq;
    l.nameEnd = eq;
    while (l.nameEnd > l.textBegin && IsBlankByte(t[l.nameEnd - 1])) --l.nameEnd;
    l.valueBegin = eq + 1;
    while (l.valueBegin < l.textEnd && IsBlankByte(t[l.valueBegin])) ++l.valueBegin;
    l.valueEnd = l.textEnd;
  } else {
    l.nameEnd = l.textEnd;
  }
  l.name = Decode(t.substr(l.textBegin, l.nameEnd - l.textBegin));
}

void IniDocument::Parse(const std::string& bytes) {
  // A line is ended by CR LF, LF or a lone CR.
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = bytes.size();
    size_t next = end;
    if (next < bytes.size()) next += bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
    Line line;
    line.text = bytes.substr(pos, end - pos);
    line.ending = bytes.substr(end, next - end);
    Classify(line);
    lines_.push_back(std::move(line));
    pos = next;
  }
  // Only the first section of a name counts, and in it only the first line of a key.
  Section* current = nullptr;
  for (LineRef it = lines_.begin(); it != lines_.end(); ++it) {
    if (it->kind == Line::Kind::Header) {
      auto [found, added] = sections_.try_emplace(Folded(it->name));
      current = added ? &found->second : nullptr;
      if (current) current->header = current->lastNonBlank = it;
      continue;
    }
    if (!current || it->kind == Line::Kind::Blank) continue;
    current->lastNonBlank = it;
    if (it->kind == Line::Kind::Entry) current->entries.try_emplace(Folded(it->name), it);
  }
}

void IniDocument::Reparse() {
  const std::string bytes = Bytes();
  lines_.clear();
  sections_.clear();
  Parse(bytes);
}

const IniDocument::Section* IniDocument::FindSection(const std::u16string& name) const {
  auto it = sections_.find(Folded(Trim(name)));
  return it == sections_.end() ? nullptr : &it->second;
}

std::optional<std::u16string> IniDocument::Read(const std::u16string& section, const std::u16string& key) const {
  const Section* s = FindSection(section);
  if (!s) return std::nullopt;
  auto e = s->entries.find(Folded(Trim(key)));
  if (e == s->entries.end() || !e->second->hasValue) return std::nullopt;
  const Line& l = *e->second;
  std::string value = l.text.substr(l.valueBegin, l.valueEnd - l.valueBegin);
  // A value in a pair of equal quotes is read without them.
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    value = value.substr(1, value.size() - 2);
  return ThroughReadBuffer(value);
}

std::vector<std::u16string> IniDocument::KeyNames(const std::u16string& section) const {
  std::vector<std::u16string> names;
  const Section* s = FindSection(section);
  if (!s) return names;
  for (auto it = std::next(s->header); it != lines_.end() && it->kind != Line::Kind::Header; ++it)
    if (it->kind == Line::Kind::Entry && it->hasValue) names.push_back(it->name);
  return names;
}

bool IniDocument::ValueExists(const std::u16string& section, const std::u16string& key) const {
  const std::u16string wanted = Folded(Trim(key));
  for (const std::u16string& name : KeyNames(section))
    if (Folded(name) == wanted) return true;
  return false;
}

void IniDocument::Write(const std::u16string& section, const std::u16string& key, const std::u16string& value) {
  const std::u16string sectionName = Trim(section), keyName = Trim(key);
  const std::string ansiValue = platform::ToAnsi(value);
  const std::string keyLine = platform::ToAnsi(keyName) + "=" + ansiValue;

  auto found = sections_.find(Folded(sectionName));
  if (found == sections_.end()) {
    // A new section at the end of the text, after a line end for a last line without one.
    if (!lines_.empty() && lines_.back().ending.empty()) lines_.back().ending = "\r\n";
    LineRef header = lines_.insert(lines_.end(), Line{"[" + platform::ToAnsi(sectionName) + "]", "\r\n"});
    LineRef entry = lines_.insert(lines_.end(), Line{keyLine, "\r\n"});
    Classify(*header);
    Classify(*entry);
    if (header->kind != Line::Kind::Header || entry->kind != Line::Kind::Entry || HasLineBreak(header->text) ||
        HasLineBreak(entry->text) || sections_.count(Folded(header->name))) {
      Reparse();
      return;
    }
    Section& added = sections_[Folded(header->name)];
    added.header = header;
    added.lastNonBlank = entry;
    added.entries.emplace(Folded(entry->name), entry);
    return;
  }

  Section& s = found->second;
  auto existing = s.entries.find(Folded(keyName));
  if (existing != s.entries.end()) {
    // Only the old value is replaced (with the blanks after it); a bare "key" line gains its '='.
    Line& l = *existing->second;
    const size_t from = !l.hasValue ? l.nameEnd : (l.valueBegin < l.valueEnd ? l.valueBegin : l.equals + 1);
    l.text = l.text.substr(0, from) + (l.hasValue ? "" : "=") + ansiValue;
    const std::u16string oldName = Folded(l.name);
    Classify(l);
    if (l.kind != Line::Kind::Entry || HasLineBreak(l.text) || Folded(l.name) != oldName) Reparse();
    return;
  }

  // A new key goes after the last line of the section that is not blank.
  if (s.lastNonBlank->ending.empty()) s.lastNonBlank->ending = "\r\n";
  LineRef entry = lines_.insert(std::next(s.lastNonBlank), Line{keyLine, "\r\n"});
  Classify(*entry);
  if (entry->kind != Line::Kind::Entry || HasLineBreak(entry->text)) {
    Reparse();
    return;
  }
  s.lastNonBlank = entry;
  s.entries.try_emplace(Folded(entry->name), entry);
}

std::string IniDocument::Bytes() const {
  size_t size = 0;
  for (const Line& l : lines_) size += l.text.size() + l.ending.size();
  std::string bytes;
  bytes.reserve(size);
  for (const Line& l : lines_) bytes.append(l.text).append(l.ending);
  return bytes;
}

}  // namespace store
