// Runs a table of INI file cases through both our store::IniFile and the system's
// GetPrivateProfileStringA / WritePrivateProfileStringA on copies of the same file, and compares
// what they read and the bytes they leave. Prints one line per case and exits non-zero on any
// difference.
//
// Usage: ini_compare.exe [work folder]   (default: <temp>\設定比較)
//
// Wine's profile functions rewrite the whole file in their own normal form on every write
// (blank lines dropped, "key = value" becomes "key=value", line ends become CR LF), where
// Windows changes only the one value. Cases marked `wineRewrites` therefore compare, under
// Wine only, what the system reads back from both files instead of their bytes.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/system/files.h"
#include "platform/text/text.h"
#include "store/ini_file.h"

using platform::FromAnsi;
using platform::ToAnsi;
using platform::ToUtf8;

namespace {

// Selects which half of RunCase a case goes through: Read compares one value, Keys compares the
// key names of a section, and Write changes one value and then compares the files themselves.
enum class Op { Read, Keys, Write };

// One row of the table. A Keys case leaves `key` null because RunCase does not use it there. A
// Write case needs a non-null `value`, since it is converted and compared without a check.
struct Case {
  const char* name;
  Op op;
  const char16_t* file;  // initial content (stored in the ANSI code page); nullptr: no file
  const char16_t* section;
  const char16_t* key;
  const char16_t* value = nullptr;  // for writes
  bool wineRewrites = false;
};

// Differs from u"": for nullptr RunCase writes no initial files, while an empty string gives both
// sides a file of zero bytes.
const char16_t* const kNoFile = nullptr;
// Has to stay above kCases, which stores this string's c_str(). Objects in one source file are
// initialised from top to bottom, and the string must not change afterwards or that pointer would
// dangle.
const std::u16string kLongValueFile = u"[S]\r\nk=" + std::u16string(3000, u'a') + u"\r\n";

// A case's position gives its file number, so inserting a row renumbers the files of the rows
// after it. The Japanese texts are chosen for their code page 932 bytes: the second byte of ソ, 表
// and 能 is that of a backslash, that of ゾ is "]" and that of ー is "[". A parser that scans single
// bytes would end the header [背景ゾ] inside its last character.
const Case kCases[] = {
    // Reading.
    {"plain value", Op::Read, u"[Settei]\r\nSound=0\r\n", u"Settei", u"Sound"},
    {"spaces around =", Op::Read, u"[Settei]\r\n  Sound  =  0  \r\n", u"Settei", u"Sound"},
    {"blanks inside brackets", Op::Read, u"[ Settei ]\r\nSound=0\r\n", u"Settei", u"Sound"},
    {"comment lines", Op::Read, u";Sound=1\r\n[Settei]\r\n;Sound=1\r\nSound=0\r\n", u"Settei", u"Sound"},
    {"blank lines", Op::Read, u"\r\n[Settei]\r\n\r\n\r\nSound=0\r\n\r\n", u"Settei", u"Sound"},
    {"double quotes", Op::Read, u"[BGM]\r\nName=\"C:\\a b.mid\"\r\n", u"BGM", u"Name"},
    {"single quotes", Op::Read, u"[BGM]\r\nName='C:\\a.mid'\r\n", u"BGM", u"Name"},
    {"unequal quotes", Op::Read, u"[BGM]\r\nName=\"C:\\a.mid'\r\n", u"BGM", u"Name"},
    {"blanks inside quotes", Op::Read, u"[BGM]\r\nName= \" a \" \r\n", u"BGM", u"Name"},
    {"semicolon in value", Op::Read, u"[BGM]\r\nName=a ; b\r\n", u"BGM", u"Name"},
    {"duplicate keys", Op::Read, u"[Settei]\r\nSound=0\r\nSound=1\r\n", u"Settei", u"Sound"},
    {"duplicate sections", Op::Read, u"[Settei]\r\nSound=0\r\n[Settei]\r\nBallSpeed=3\r\n", u"Settei", u"BallSpeed"},
    {"missing section", Op::Read, u"[Picture]\r\nAdd=1\r\n", u"Settei", u"Sound"},
    {"missing key", Op::Read, u"[Settei]\r\nSound=0\r\n", u"Settei", u"ImiHyoji"},
    {"key in another section", Op::Read, u"[Picture]\r\nSound=0\r\n[Settei]\r\n", u"Settei", u"Sound"},
    {"key before any section", Op::Read, u"Sound=0\r\n[Settei]\r\n", u"Settei", u"Sound"},
    {"mixed case names", Op::Read, u"[SETTEI]\r\nsOuNd=0\r\n", u"settei", u"SOUND"},
    {"line without =", Op::Read, u"[Settei]\r\nSound\r\nSound=0\r\n", u"Settei", u"Sound"},
    {"empty value", Op::Read, u"[Settei]\r\nSound=\r\n", u"Settei", u"Sound"},
    {"header without ]", Op::Read, u"[Settei\r\nSound=0\r\n", u"Settei", u"Sound"},
    {"CR-only line ends", Op::Read, u"[Settei]\rSound=0\rBallSpeed=3\r", u"Settei", u"BallSpeed"},
    {"LF-only line ends", Op::Read, u"[Settei]\nSound=0\nBallSpeed=3\n", u"Settei", u"BallSpeed"},
    {"no final line end", Op::Read, u"[Settei]\r\nBallSpeed=3", u"Settei", u"BallSpeed"},
    {"Japanese value", Op::Read, u"[BGM]\r\nFolda=C:\\音楽\\ソ表ー能\r\n", u"BGM", u"Folda"},
    {"Japanese names", Op::Read, u"[背景ゾ]\r\n表示=する\r\n", u"背景ゾ", u"表示"},
    {"full-width case", Op::Read, u"[ＦＯＮＴ]\r\nＮａｍｅ=x\r\n", u"ｆｏｎｔ", u"ｎＡＭＥ"},
    {"missing file", Op::Read, kNoFile, u"Settei", u"Sound"},
    {"long value", Op::Read, kLongValueFile.c_str(), u"S", u"k"},
    // The key list of a section.
    {"key list", Op::Keys, u"[Picture]\r\nAdd=1\r\n;c=1\r\nbare\r\n\r\nCount = 2\r\n2=a\r\n[BGM]\r\nx=1\r\n",
     u"picture", nullptr},
    // Writing.
    {"create file", Op::Write, kNoFile, u"Settei", u"Sound", u"1"},
    {"empty file", Op::Write, u"", u"Settei", u"Sound", u"1"},
    {"replace value", Op::Write, u"[Settei]\r\nSound=1\r\nBallSpeed=5\r\n", u"Settei", u"Sound", u"0"},
    {"replace with empty", Op::Write, u"[BGM]\r\nName=a.mid\r\n", u"BGM", u"Name", u""},
    {"replace mixed case", Op::Write, u"[settei]\r\nsound=1\r\n", u"Settei", u"Sound", u"0"},
    {"replace first duplicate", Op::Write, u"[Settei]\r\nSound=1\r\nSound=1\r\n", u"Settei", u"Sound", u"0"},
    {"replace quoted value", Op::Write, u"[BGM]\r\nName=\"a.mid\"\r\n", u"BGM", u"Name", u"b.mid"},
    {"value to bare key", Op::Write, u"[Settei]\r\nSound\r\n", u"Settei", u"Sound", u"0"},
    {"new key in section", Op::Write, u"[Settei]\r\nSound=1\r\n[BGM]\r\nSingle=0\r\n", u"Settei", u"BallSpeed", u"7"},
    {"new key, first of two sections", Op::Write, u"[Settei]\r\nSound=1\r\n[BGM]\r\n[Settei]\r\nx=1\r\n", u"Settei",
     u"BallSpeed", u"7"},
    {"new key after comment", Op::Write, u";c\r\n[Settei]\r\nSound=1\r\n;end\r\n[BGM]\r\n", u"Settei", u"ImiHyoji", u"1"},
    {"new key, empty section", Op::Write, u"[Settei]\r\n[BGM]\r\nSingle=0\r\n", u"Settei", u"Sound", u"1"},
    {"new section", Op::Write, u"[Settei]\r\nSound=1\r\n", u"Picture", u"Add", u"1"},
    {"new section, key elsewhere", Op::Write, u"[Settei]\r\nAdd=0\r\n", u"Picture", u"Add", u"1"},
    {"no final line end, new key", Op::Write, u"[Settei]\r\nSound=1", u"Settei", u"BallSpeed", u"2"},
    {"no final line end, new section", Op::Write, u"[Settei]\r\nSound=1", u"BGM", u"Single", u"1"},
    {"Japanese value", Op::Write, u"[BGM]\r\nFolda=C:\\a\r\n", u"BGM", u"Folda", u"D:\\ソ表 音楽\\ーゾ"},
    {"Japanese section", Op::Write, u"[Settei]\r\nSound=1\r\n", u"背景ゾ", u"表示", u"ＭＳ Ｐ明朝"},
    {"spaces around =", Op::Write, u"[Settei]\r\n  Sound = 1  \r\nBallSpeed=5\r\n", u"Settei", u"Sound", u"0", true},
    {"blank lines, new key", Op::Write, u"[Settei]\r\nSound=1\r\n\r\n[BGM]\r\nSingle=0\r\n", u"Settei", u"ImiHyoji",
     u"1", true},
    {"blank lines, new section", Op::Write, u"[Settei]\r\nSound=1\r\n\r\n", u"BGM", u"Single", u"1", true},
    {"LF-only line ends", Op::Write, u"[Settei]\nSound=1\nBallSpeed=5\n", u"Settei", u"Sound", u"0", true},
    {"CR-only line ends", Op::Write, u"[Settei]\rSound=1\r", u"Settei", u"BallSpeed", u"4", true},
};

// Wine's ntdll exports this extra function and the Windows one does not. GetModuleHandleW takes no
// reference, so there is nothing to release.
bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Makes ANSI bytes printable on one line as UTF-8. Replacing byte by byte before decoding cannot
// split a Japanese character, because the second byte of a code page 932 pair is never CR, LF or
// zero.
std::string Show(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == 0) out += "\\0";
    else out += static_cast<char>(c);
  }
  return ToUtf8(FromAnsi(out));
}

// Reads one value through the system, or `def` when the key is not found. The buffer size comes
// from IniFile's own constant, so the system's limit on a long value follows that constant.
std::string ApiRead(const std::u16string& path, const std::u16string& section, const std::u16string& key,
                    const std::string& def) {
  std::vector<char> buffer(store::IniFile::kReadBufferBytes, '\0');
  DWORD n = GetPrivateProfileStringA(ToAnsi(section).c_str(), ToAnsi(key).c_str(), def.c_str(), buffer.data(),
                                     static_cast<DWORD>(buffer.size()), ToAnsi(path).c_str());
  // The returned count leaves out the terminating zero, so the string holds just the bytes of the
  // value.
  return std::string(buffer.data(), n);
}

// Splits the system's list format, in which each name ends in a zero and one more zero ends the
// list. For "Add\0Count\0" with n = 10, the index goes 0, 4, 10 and the loop stops. The callers'
// buffers are zero-filled and the system terminates the list, so each read finds its end.
std::vector<std::string> SplitNulList(const std::vector<char>& buffer, DWORD n) {
  std::vector<std::string> items;
  for (size_t i = 0; i < n;) {
    std::string item(&buffer[i]);
    // An empty item is the closing zero of the list, so the loop also ends properly if the count
    // should include it.
    if (item.empty()) break;
    items.push_back(item);
    i += item.size() + 1;
  }
  return items;
}

std::vector<std::string> ApiKeys(const std::u16string& path, const std::string& section) {
  std::vector<char> buffer(65536, '\0');
  // A null key name asks for the names of all keys in the section instead of a value.
  DWORD n = GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()),
                                     ToAnsi(path).c_str());
  return SplitNulList(buffer, n);
}

// Everything the system reads from a file: each section, each key and its value.
std::string ApiDump(const std::u16string& path) {
  std::vector<char> buffer(65536, '\0');
  DWORD n = GetPrivateProfileSectionNamesA(buffer.data(), static_cast<DWORD>(buffer.size()), ToAnsi(path).c_str());
  std::string dump;
  // Builds one comparable string, such as "[Settei]Sound=0;BallSpeed=5;". Blank lines, spacing
  // around "=" and the kind of line end drop out, while the order of sections and keys still
  // counts.
  for (const std::string& section : SplitNulList(buffer, n)) {
    dump += "[" + section + "]";
    for (const std::string& key : ApiKeys(path, section))
      dump += key + "=" + ApiRead(path, FromAnsi(section), FromAnsi(key), "") + ";";
  }
  return dump;
}

std::string FileBytes(const std::u16string& path) {
  std::string bytes;
  // The marker keeps a missing file distinct from an empty one, so a write that creates the file
  // on one side only shows up as a difference.
  if (!platform::ReadFileBytes(path, bytes)) return "<no file>";
  return bytes;
}

// Runs one case in files named after its number; returns an empty string when both agree.
std::string RunCase(const Case& c, int number, const std::u16string& folder, bool wine, std::string& note) {
  // Case 7 works on ours7.ini and system7.ini. Separate pairs keep one case's writes from reaching
  // another, and leave both results in the folder for inspection.
  const std::u16string ours = folder + u"\\ours" + platform::FromUtf8(std::to_string(number)) + u".ini";
  const std::u16string system = folder + u"\\system" + platform::FromUtf8(std::to_string(number)) + u".ini";
  const std::string initial = c.file ? ToAnsi(c.file) : std::string();
  if (c.file && (!platform::WriteFileBytes(ours, initial) || !platform::WriteFileBytes(system, initial)))
    return "cannot prepare the files";

  // Created after the initial bytes are on disk, so it cannot pick up an earlier state of the
  // file.
  store::IniFile ini(ours);
  if (c.op == Op::Read) {
    // No case holds this text as a value, so a key that is not found cannot be confused with one
    // whose value is empty.
    const std::u16string def = u"<既定>";
    std::string mine = ToAnsi(ini.ReadString(c.section, c.key, def));
    std::string theirs = ApiRead(system, c.section, c.key, ToAnsi(def));
    note = Show(mine);
    return mine == theirs ? "" : "ours \"" + Show(mine) + "\", system \"" + Show(theirs) + "\"";
  }
  if (c.op == Op::Keys) {
    // Joins the names with commas, so the comparison covers their order and number too: Add
    // followed by Count gives "Add,Count,".
    std::string mine, theirs;
    for (const std::u16string& k : ini.KeyNames(c.section)) mine += ToAnsi(k) + ",";
    for (const std::string& k : ApiKeys(system, ToAnsi(c.section))) theirs += k + ",";
    note = Show(mine);
    return mine == theirs ? "" : "ours \"" + Show(mine) + "\", system \"" + Show(theirs) + "\"";
  }

  bool mineOk = ini.WriteString(c.section, c.key, c.value);
  bool theirsOk = WritePrivateProfileStringA(ToAnsi(c.section).c_str(), ToAnsi(c.key).c_str(), ToAnsi(c.value).c_str(),
                                             ToAnsi(system).c_str()) != FALSE;
  // Without this call FileBytes could read the file before the system's change has reached it. The
  // result is ignored because theirsOk already holds the outcome of the write.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, ToAnsi(system).c_str());  // flush any cache
  if (mineOk != theirsOk) return std::string("ours ") + (mineOk ? "wrote" : "failed") + ", system " + (theirsOk ? "wrote" : "failed");
  std::string mine = FileBytes(ours), theirs = FileBytes(system);
  note = Show(mine);
  // Checked before the bytes, so that identical files do not skip it: our reader must get back the
  // exact value from the system's file. The default text makes a lost key fail even where the
  // value written is empty.
  if (store::IniFile(system).ReadString(c.section, c.key, u"<既定>") != c.value)
    return "ours reads another value from the system's file";
  if (mine == theirs) return "";
  // Both conditions are needed. On Windows, or in a case without the mark, any difference in the
  // bytes counts.
  if (wine && c.wineRewrites) {
    // Wine normalised the whole file; the two must still read the same, key by key.
    if (ApiDump(ours) == ApiDump(system)) {
      note += "  (Wine rewrote its copy as \"" + Show(theirs) + "\"; both read alike)";
      return "";
    }
    return "ours reads \"" + Show(ApiDump(ours)) + "\", system's reads \"" + Show(ApiDump(system)) + "\"";
  }
  return "ours \"" + Show(mine) + "\", system \"" + Show(theirs) + "\"";
}

std::u16string DefaultFolder() {
  wchar_t temp[MAX_PATH + 1] = {0};
  GetTempPathW(MAX_PATH + 1, temp);
  std::u16string folder(reinterpret_cast<const char16_t*>(temp));
  if (!folder.empty() && folder.back() == u'\\') folder.pop_back();
  return folder + u"\\設定比較";
}

}  // namespace

// Exit code 0 means both sides agreed throughout, 1 that at least one check differed, and 2 that
// the comparison could not start.
int wmain(int argc, wchar_t** argv) {
  std::u16string folder = argc > 1 ? std::u16string(reinterpret_cast<const char16_t*>(argv[1])) : DefaultFolder();
  // The table's Japanese text is converted to the ANSI code page and the system's "A" functions
  // decode it by the same page. Under another page characters could be lost in the conversion and
  // the results would mean nothing.
  if (GetACP() != 932) {
    std::printf("FAIL the ANSI code page is %u, not 932 (Japanese)\n", GetACP());
    return 2;
  }
  if (!platform::CreateDirectories(folder)) {
    std::printf("FAIL cannot create the work folder %s\n", ToUtf8(folder).c_str());
    return 2;
  }
  const bool wine = RunningUnderWine();
  std::printf("# %s, work folder %s\n", wine ? "Wine" : "Windows", ToUtf8(folder).c_str());

  int differences = 0, number = 0;
  for (const Case& c : kCases) {
    std::string note;
    std::string difference = RunCase(c, ++number, folder, wine, note);
    // Printed with the name because some names, such as "Japanese value", belong to both a read
    // and a write case.
    const char* kind = c.op == Op::Read ? "read" : c.op == Op::Keys ? "keys" : "write";
    if (difference.empty()) {
      // The cut at 160 bytes keeps the long value from flooding the output. A difference is
      // printed in full.
      std::printf("ok   %-5s %-32s %s\n", kind, c.name, note.substr(0, 160).c_str());
    } else {
      ++differences;
      std::printf("DIFF %-5s %-32s %s\n", kind, c.name, difference.c_str());
    }
  }

  // Failures: a missing folder, and a read-only file.
  {
    ++number;
    std::u16string missing = folder + u"\\no such folder\\Settei.ini";
    bool mine = store::IniFile(missing).WriteString(u"S", u"k", u"v");
    bool theirs = WritePrivateProfileStringA("S", "k", "v", ToAnsi(missing).c_str()) != FALSE;
    // Agreement is not enough here: both writes must fail, so creating the missing folder counts
    // as a difference even if both sides did it.
    bool same = mine == theirs && !mine;
    differences += same ? 0 : 1;
    std::printf("%s write %-32s ours %d, system %d\n", same ? "ok  " : "DIFF", "missing folder", mine, theirs);
  }
  {
    ++number;
    std::u16string ours = folder + u"\\readonly_ours.ini", system = folder + u"\\readonly_system.ini";
    for (const std::u16string& p : {ours, system}) {
      // An earlier run in the same folder leaves these files read-only, and they could not be
      // filled again without clearing that first. On a first run the call fails because there is
      // no file yet, which does no harm.
      SetFileAttributesW(reinterpret_cast<const wchar_t*>(p.c_str()), FILE_ATTRIBUTE_NORMAL);
      platform::WriteFileBytes(p, "[S]\r\nk=1\r\n");
      SetFileAttributesW(reinterpret_cast<const wchar_t*>(p.c_str()), FILE_ATTRIBUTE_READONLY);
    }
    bool mine = store::IniFile(ours).WriteString(u"S", u"k", u"2");
    bool theirs = WritePrivateProfileStringA("S", "k", "2", ToAnsi(system).c_str()) != FALSE;
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ToAnsi(system).c_str());
    // Either outcome is accepted as long as both sides report the same one and leave the same
    // bytes.
    bool same = mine == theirs && FileBytes(ours) == FileBytes(system);
    differences += same ? 0 : 1;
    std::printf("%s write %-32s ours %d, system %d\n", same ? "ok  " : "DIFF", "read-only file", mine, theirs);
  }

  // Our writes go through temporary files beside the target; none may stay behind, whether
  // the write succeeded or failed (the read-only file above).
  {
    ++number;
    // This check has to stay after all the writes, since it looks at the whole folder once. Any
    // name ending in ".tmp" counts, including one that was there before the run.
    int leftovers = 0;
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(folder))
      if (entry.name.size() > 4 && entry.name.compare(entry.name.size() - 4, 4, u".tmp") == 0) ++leftovers;
    // Adds one difference however many files are left, so that the total stays a count of failed
    // checks.
    differences += leftovers == 0 ? 0 : 1;
    std::printf("%s write %-32s %d left\n", leftovers == 0 ? "ok  " : "DIFF", "no temporary files", leftovers);
  }

  // `number` includes the three checks after the table as well as its rows.
  std::printf("%d cases, %d differences\n", number, differences);
  return differences == 0 ? 0 : 1;
}
