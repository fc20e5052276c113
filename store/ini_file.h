// An INI file read and written value by value with the rules of the Windows private-profile
// functions (GetPrivateProfileStringA / WritePrivateProfileStringA), implemented here over the
// file's bytes so both builds behave alike:
//
// - A line is ended by CR LF, LF or a lone CR. Spaces, tabs and ^Z around a line, around a
//   section name inside its brackets, and around a key and its value are ignored.
// - "[name]" starts a section (the name runs to the last ']' on the line); a line that opens
//   with '[' but has no ']' is not a section header. Section and key names match without
//   regard to the case of ASCII letters. Only the first section of a name is used, and in
//   it only the first line of a key: when that line has no '=', the key has no value.
// - Lines beginning with ';' are comments and never match a key.
// - A value enclosed in a pair of equal quotes (" or ') is read without them. Values are read
//   through a buffer of 2048 bytes, so at most 2047 bytes of a value are seen.
// - A write changes only the value of the key's line, or inserts "key=value" after the last
//   non-blank line of the section, or appends "[section]" and "key=value" at the end of the
//   file; every other byte of the file stays as it was. New lines end in CR LF.
//
// Text on disk is in the ANSI code page; names and values are UTF-16 here. Every call opens
// the file, reads or writes and closes it: nothing is cached. A reader of many keys loads the
// file once (Load) and reads them from the text in memory; a writer of many keys saves them
// in one write of the file (WriteStrings).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "store/ini_document.h"

namespace store {

// One value for WriteStrings.
struct IniValue {
  std::u16string section, key, value;
};

class IniFile {
 public:
  // The size of the buffer a value is read through, terminator included.
  static constexpr size_t kReadBufferBytes = 2048;
  // A larger file is not read: reading it as a whole and indexing its lines would take
  // seconds and gigabytes at the screen's start. It reads as unreadable: every key missing,
  // every write refused, the file left as it is. Thousands of picture keys fit easily.
  static constexpr size_t kMaxFileBytes = 2u << 20;

  explicit IniFile(std::u16string path) : path_(std::move(path)) {}
  const std::u16string& Path() const { return path_; }

  // The value of the key, or nothing when the file, the section or the key (with an '=')
  // is missing.
  std::optional<std::u16string> Read(const std::u16string& section, const std::u16string& key) const;
  // The value of the key, or `defaultValue` when it is missing.
  std::u16string ReadString(const std::u16string& section, const std::u16string& key,
                            const std::u16string& defaultValue) const;
  // The keys of the section that have a value, in file order (comments left out).
  std::vector<std::u16string> KeyNames(const std::u16string& section) const;
  // True when the section holds the key with a value (the test the component library's
  // INI object makes through the section's key list).
  bool ValueExists(const std::u16string& section, const std::u16string& key) const;

  // Sets the key's value, creating the file, section or key as needed. False when the file
  // cannot be read or written (read-only file, missing folder); the file is then unchanged.
  bool WriteString(const std::u16string& section, const std::u16string& key, const std::u16string& value) const;
  // Makes the writes in order, each as WriteString would, and saves the file once: either all
  // of them reach it or, when it cannot be read or written, none does and false is returned.
  bool WriteStrings(const std::vector<IniValue>& values) const;

  // The file's text, read once; empty when the file is missing or cannot be read (every key
  // then reads as missing, as with Read; `unreadable`, when given, tells the second case).
  IniDocument Load(bool* unreadable = nullptr) const;
  // True when the file exists but cannot be read: too large, not a file, or a read failed.
  bool Unreadable() const;

 private:
  std::u16string path_;
};

// Section and key names compare like this: equal after folding the case of ASCII letters.
bool IniNamesEqual(const std::u16string& a, const std::u16string& b);

}  // namespace store
