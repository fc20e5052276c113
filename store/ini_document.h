// The text of an INI file held in memory, read and changed with the private-profile rules
// described in ini_file.h. The text is split into lines and its sections and keys are
// indexed once, so reading every key of a file with thousands of entries, or making
// thousands of writes before the file is saved, costs one pass over the text instead of one
// per key. Each Write changes the text exactly as one WritePrivateProfileString on the file
// would: a run of writes followed by one save leaves the bytes the same writes made one at
// a time would leave.
#pragma once
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace store {

class IniDocument {
 public:
  IniDocument() = default;  // the text of a missing file: empty
  explicit IniDocument(const std::string& bytes);
  // The index refers into the lines, so a copy would refer into the original; moves keep it.
  IniDocument(const IniDocument&) = delete;
  IniDocument& operator=(const IniDocument&) = delete;
  IniDocument(IniDocument&&) = default;
  IniDocument& operator=(IniDocument&&) = default;

  // The value of the key, or nothing when the section or the key (with an '=') is missing.
  std::optional<std::u16string> Read(const std::u16string& section, const std::u16string& key) const;
  // The keys of the section that have a value, in text order (comments left out).
  std::vector<std::u16string> KeyNames(const std::u16string& section) const;
  // True when the section holds the key with a value on any of its lines (the test the
  // component library's INI object makes through the section's key list).
  bool ValueExists(const std::u16string& section, const std::u16string& key) const;
  // Sets the key's value, adding the section or the key as needed.
  void Write(const std::u16string& section, const std::u16string& key, const std::u16string& value);
  // The whole text, to be saved.
  std::string Bytes() const;

 private:
  struct Line {
    enum class Kind { Blank, Comment, Header, Entry };
    std::string text;    // the line without its end
    std::string ending;  // "\r\n", "\n", "\r", or "" on a last line without an end
    Kind kind = Kind::Blank;
    std::u16string name;  // a header's section name or an entry's key name
    size_t textBegin = 0, textEnd = 0;  // the text without surrounding blanks
    bool hasValue = false;              // an entry line holding an '='
    size_t equals = 0, nameEnd = 0, valueBegin = 0, valueEnd = 0;
  };
  using LineRef = std::list<Line>::iterator;
  // The first section of a name: the only one reads and writes use.
  struct Section {
    LineRef header;
    LineRef lastNonBlank;  // where a new key goes after
    std::unordered_map<std::u16string, LineRef> entries;  // first line of each key, by folded name
  };

  static void Classify(Line& line);
  void Parse(const std::string& bytes);
  void Reparse();
  const Section* FindSection(const std::u16string& name) const;

  std::list<Line> lines_;
  std::unordered_map<std::u16string, Section> sections_;  // by folded name
};

}  // namespace store
