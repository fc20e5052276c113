// The private-profile rules of IniFile: reading, in-place writing and failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/system/files.h"
#include "platform/text/text.h"
#include "store/ini_file.h"

using platform::FromUtf8;
using platform::ToAnsi;
using store::IniFile;

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ini_file_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder_ = FromUtf8(tmpl);
    path_ = folder_ + u"\\Settei.ini";
  }
  void TearDown() override { std::system(("rm -rf " + platform::ToUtf8(folder_)).c_str()); }

  IniFile WithContent(const std::string& bytes) {
    EXPECT_TRUE(platform::WriteFileBytes(path_, bytes));
    return IniFile(path_);
  }
  std::string Bytes() {
    std::string bytes;
    EXPECT_TRUE(platform::ReadFileBytes(path_, bytes));
    return bytes;
  }

  std::u16string folder_, path_;
};

const char* const kMissing = "<missing>";

TEST_F(IniFileTest, ReadsLikeThePrivateProfileFunctions) {
  struct Case {
    const char* file;
    const char16_t* section;
    const char16_t* key;
    const char* expected;  // kMissing when the key has no value
  } cases[] = {
      {"[S]\r\nk=v\r\n", u"S", u"k", "v"},
      {"[S]\r\nk = v \r\n", u"S", u"k", "v"},                 // blanks around '=' and at the end
      {"  [ S ]  \r\n\t k\t=\t v w \r\n", u"S", u"k", "v w"},  // blanks around names, inner blanks kept
      {"[settei]\r\nIMIHYOJI=1\r\n", u"Settei", u"ImiHyoji", "1"},  // case-insensitive names
      {"[S]\r\nk=\"v w\"\r\n", u"S", u"k", "v w"},            // a pair of quotes is removed
      {"[S]\r\nk='v'\r\n", u"S", u"k", "v"},
      {"[S]\r\nk= \" a \" \r\n", u"S", u"k", " a "},          // blanks inside the quotes stay
      {"[S]\r\nk=\"v'\r\n", u"S", u"k", "\"v'"},              // unequal quotes stay
      {"[S]\r\nk=\"\r\n", u"S", u"k", "\""},
      {"[S]\r\nk=\"\"\r\n", u"S", u"k", ""},
      {"[S]\r\nk=v ; not a comment\r\n", u"S", u"k", "v ; not a comment"},
      {"[S]\r\nk==v\r\n", u"S", u"k", "=v"},
      {"[S]\r\nk=\r\n", u"S", u"k", ""},
      {"[S]\r\nk=v\x1a\r\n", u"S", u"k", "v"},                // DOS end-of-file mark is a blank
      {"[S]\r\nk=1\r\nk=2\r\n", u"S", u"k", "1"},              // first of duplicate keys
      {"[S]\r\nk\r\nk=2\r\n", u"S", u"k", kMissing},           // a bare key hides later ones
      {"[S]\r\nk=1\r\n[S]\r\nj=3\r\n", u"S", u"j", kMissing},  // only the first section counts
      {"[T]\r\nk=1\r\n", u"S", u"k", kMissing},                // key in another section
      {"[S]\r\n[T]\r\nk=1\r\n", u"S", u"k", kMissing},
      {"k=1\r\n[S]\r\n", u"S", u"k", kMissing},                // key before any section
      {"; [S]\r\n[S]\r\n;k=1\r\nk=2\r\n", u"S", u"k", "2"},    // comments
      {"[S\r\nk=v\r\n", u"S", u"k", kMissing},                 // no ']': not a section header
      {"[S]x]\r\nk=v\r\n", u"S]x", u"k", "v"},                 // the name runs to the last ']'
      {"[S] junk\r\nk=v\r\n", u"S", u"k", "v"},
      {"[S]\rk=v\ra=b\r", u"S", u"a", "b"},                    // CR-only line ends
      {"[S]\nk=v\na=b\n", u"S", u"a", "b"},                    // LF-only line ends
      {"[S]\nk=v\ra=b\r\n", u"S", u"k", "v"},                  // mixed line ends
      {"[S]\r\nk=v", u"S", u"k", "v"},                         // no line end at the end
      {"", u"S", u"k", kMissing},
  };
  for (const Case& c : cases) {
    IniFile ini = WithContent(c.file);
    std::optional<std::u16string> value = ini.Read(c.section, c.key);
    std::string got = value ? ToAnsi(*value) : kMissing;
    EXPECT_EQ(got, c.expected) << "file: " << c.file;
  }
}

TEST_F(IniFileTest, ReadsShiftJisNamesAndValues) {
  // "ー" is 81 5B and "ゾ" 83 5D: their second bytes look like '[' and ']' to a byte parser,
  // and "ソ" (83 5C) ends in a backslash.
  IniFile ini = WithContent(ToAnsi(u"[ーゾ]\r\nソ表=ＭＳ Ｐ明朝\r\n[ゾ\r\nソ=1\r\n"));
  EXPECT_EQ(ini.ReadString(u"ーゾ", u"ソ表", u"-"), u"ＭＳ Ｐ明朝");
  // "[ゾ" has no ']' and so is no header: "ソ=1" still belongs to [ーゾ].
  EXPECT_EQ(ini.ReadString(u"ーゾ", u"ソ", u"-"), u"1");
  // Only ASCII letters fold: full-width ones must match exactly, as in the system's functions.
  IniFile wideLetters = WithContent(ToAnsi(u"[ＦＯＮＴ]\r\nＮａｍｅ=1\r\n"));
  EXPECT_EQ(wideLetters.ReadString(u"ＦＯＮＴ", u"Ｎａｍｅ", u"-"), u"1");
  EXPECT_EQ(wideLetters.ReadString(u"ｆｏｎｔ", u"Ｎａｍｅ", u"-"), u"-");
}

TEST_F(IniFileTest, ValuesAreSeenThroughA2048ByteBuffer) {
  IniFile ascii = WithContent("[S]\r\nk=" + std::string(3000, 'a') + "\r\n");
  EXPECT_EQ(ascii.Read(u"S", u"k")->size(), 2047u);
  // 2047 bytes would end in the first half of a double-byte character: it is left out.
  std::u16string kanji(1500, u'字');
  IniFile wide = WithContent("[S]\r\nk=" + ToAnsi(kanji) + "\r\n");
  EXPECT_EQ(*wide.Read(u"S", u"k"), kanji.substr(0, 1023));
}

TEST_F(IniFileTest, MissingFileReadsAsDefaults) {
  IniFile ini(folder_ + u"\\none.ini");
  EXPECT_EQ(ini.ReadString(u"S", u"k", u"d"), u"d");
  EXPECT_TRUE(ini.KeyNames(u"S").empty());
}

TEST_F(IniFileTest, KeyNamesListKeysWithValues) {
  IniFile ini = WithContent("[S]\r\nbare\r\na=1\r\n;c=2\r\n\r\nB = 3\r\n[T]\r\nt=1\r\n");
  EXPECT_EQ(ini.KeyNames(u"s"), (std::vector<std::u16string>{u"a", u"B"}));
  EXPECT_TRUE(ini.ValueExists(u"S", u"b"));
  EXPECT_FALSE(ini.ValueExists(u"S", u"bare"));
  EXPECT_FALSE(ini.ValueExists(u"S", u"t"));
}

TEST_F(IniFileTest, WritesChangeOnlyWhatTheyMust) {
  struct Case {
    const char* before;
    const char16_t* section;
    const char16_t* key;
    const char16_t* value;
    const char* after;
  } cases[] = {
      {"", u"S", u"k", u"v", "[S]\r\nk=v\r\n"},
      {"[S]\r\nk=1\r\n", u"S", u"k", u"2", "[S]\r\nk=2\r\n"},
      {"[S]\r\nk=1\r\n", u"S", u"k", u"", "[S]\r\nk=\r\n"},
      {"; top\r\n\r\n[S]\r\n  K = 1  \r\n\r\n", u"s", u"k", u"22", "; top\r\n\r\n[S]\r\n  K = 22\r\n\r\n"},
      {"[S]\r\nk=   \r\n", u"S", u"k", u"2", "[S]\r\nk=2\r\n"},
      {"[S]\r\nk=\"old\"\r\n", u"S", u"k", u"new", "[S]\r\nk=new\r\n"},
      {"[S]\r\nk=1\r\nk=3\r\n", u"S", u"k", u"2", "[S]\r\nk=2\r\nk=3\r\n"},  // the first duplicate
      {"[S]\r\n k \r\n", u"S", u"k", u"2", "[S]\r\n k=2\r\n"},              // a bare key gains its value
      {"[S]\nk=1\na=0\n", u"S", u"k", u"2", "[S]\nk=2\na=0\n"},              // LF-only kept
      {"[S]\rk=1\ra=0\r", u"S", u"k", u"2", "[S]\rk=2\ra=0\r"},              // CR-only kept
      // A new key goes after the last non-blank line of its section.
      {"[S]\r\na=1\r\n", u"S", u"k", u"2", "[S]\r\na=1\r\nk=2\r\n"},
      {"[S]\r\na=1", u"S", u"k", u"2", "[S]\r\na=1\r\nk=2\r\n"},
      {"[S]\r\n", u"S", u"k", u"2", "[S]\r\nk=2\r\n"},
      {"[S]", u"S", u"k", u"2", "[S]\r\nk=2\r\n"},
      {"[S]\r\na=1\r\n\r\n[T]\r\nb=1\r\n", u"S", u"k", u"2", "[S]\r\na=1\r\nk=2\r\n\r\n[T]\r\nb=1\r\n"},
      {"[S]\r\na=1\r\n;c\r\n[T]\r\n", u"S", u"k", u"2", "[S]\r\na=1\r\n;c\r\nk=2\r\n[T]\r\n"},
      {"[S]\na=1\n", u"S", u"k", u"2", "[S]\na=1\nk=2\r\n"},
      {"[S]\r\nk=1\r\n[T]\r\n[S]\r\nj=1\r\n", u"S", u"j", u"2", "[S]\r\nk=1\r\nj=2\r\n[T]\r\n[S]\r\nj=1\r\n"},
      // A new section goes at the end of the file.
      {"[S]\r\na=1\r\n", u"T", u"k", u"2", "[S]\r\na=1\r\n[T]\r\nk=2\r\n"},
      {"[S]\r\na=1", u"T", u"k", u"2", "[S]\r\na=1\r\n[T]\r\nk=2\r\n"},
      {"[S]\r\na=1\r\n\r\n", u"T", u"k", u"2", "[S]\r\na=1\r\n\r\n[T]\r\nk=2\r\n"},
      {"[S]\r\nk=1\r\n", u"T", u"k", u"2", "[S]\r\nk=1\r\n[T]\r\nk=2\r\n"},  // key in another section
  };
  for (const Case& c : cases) {
    IniFile ini = WithContent(c.before);
    EXPECT_TRUE(ini.WriteString(c.section, c.key, c.value));
    EXPECT_EQ(Bytes(), c.after) << "before: " << c.before;
  }
}

TEST_F(IniFileTest, WritesShiftJisAndReadsItBack) {
  IniFile ini(path_);
  std::u16string folder = u"C:\\Users\\山田 太郎\\Music\\ソ表示";
  ASSERT_TRUE(ini.WriteString(u"BGM", u"Folda", folder));
  ASSERT_TRUE(ini.WriteString(u"Font", u"Name", u"ＭＳ Ｐ明朝"));
  EXPECT_EQ(Bytes(), ToAnsi(u"[BGM]\r\nFolda=" + folder + u"\r\n[Font]\r\nName=ＭＳ Ｐ明朝\r\n"));
  EXPECT_EQ(ini.ReadString(u"BGM", u"Folda", u""), folder);
  EXPECT_EQ(ini.ReadString(u"font", u"NAME", u""), u"ＭＳ Ｐ明朝");
}

TEST_F(IniFileTest, FailedWritesReportFalse) {
  IniFile inMissingFolder(folder_ + u"\\missing\\Settei.ini");
  EXPECT_FALSE(inMissingFolder.WriteString(u"S", u"k", u"v"));
  EXPECT_FALSE(platform::DirectoryExists(folder_ + u"\\missing"));
  // A folder where the file should be can be neither read nor replaced.
  ASSERT_TRUE(platform::CreateDirectories(path_));
  EXPECT_FALSE(IniFile(path_).WriteString(u"S", u"k", u"v"));
}

}  // namespace
