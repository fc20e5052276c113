// The added-idiom file: group rules, line ends, odd encodings, loading from the user's
// folder, the template copy, the export to the sibling screen saver and the shipped template.
#include "store/added_idioms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/system/files.h"
#include "platform/base/random.h"
#include "platform/text/text.h"
#include "store/builtin_idioms.h"

namespace {

namespace fs = std::filesystem;
using platform::FromUtf8;
using platform::ToAnsi;
using platform::ToUtf8;

// Literals here are UTF-8 and reach the code page by way of UTF-16. ASCII keeps its bytes on that
// way, so line breaks may stand inside the argument.
std::string Sjis(const std::string& utf8) { return ToAnsi(FromUtf8(utf8)); }

// Makes a header of any length, for the line-end cases that spell out its last lines by hand. Its
// breaks are CRLF whatever follows.
std::string Header(int lines) {
  std::string out;
  for (int i = 1; i <= lines; ++i) out += Sjis("説明の行 " + std::to_string(i)) + "\r\n";
  return out;
}

// A file of 15 header lines followed by `body`, every line in Shift-JIS and ended by `eol`.
std::string MakeFile(const std::vector<std::string>& body, const std::string& eol = "\r\n") {
  // The last line gets a break too, so three body lines make a file of 15 + 3 = 18 lines, and an
  // empty body leaves the header alone.
  std::string out;
  for (int i = 1; i <= 15; ++i) out += Sjis("説明の行 " + std::to_string(i)) + eol;
  for (const std::string& line : body) out += Sjis(line) + eol;
  return out;
}

// UTF-8 lets the results be compared with plain literals. Order and duplicates are kept, so both
// are part of each comparison.
std::vector<std::string> Idioms(const std::vector<IdiomEntry>& entries) {
  std::vector<std::string> out;
  for (const IdiomEntry& e : entries) out.push_back(ToUtf8(e.Idiom));
  return out;
}

using Names = std::vector<std::string>;

// After the 15 header lines the body is taken three lines at a time: idiom, meaning, reading. The
// idiom must have exactly four characters, and a meaning or reading that is empty or a single
// space, of either width, rejects the group. A rejected group still uses up its three lines, so
// the next one stays in step. In the 20-line case 20 - 15 = 5 lines remain, which is one whole
// group and two lines left over.
TEST(AddedIdiomsParse, GroupRules) {
  struct Case {
    const char* what;
    std::vector<std::string> body;
    Names expected;
  } cases[] = {
      {"header only", {}, {}},
      {"17 lines", {"十人十色", "意味"}, {}},
      {"18 lines", {"十人十色", "意味", "よみ"}, {"十人十色"}},
      {"20 lines: the incomplete last group is ignored",
       {"十人十色", "意味", "よみ", "因果応報", "意味"},
       {"十人十色"}},
      {"five characters (trailing space) do not shift the next group",
       {"一石二鳥 ", "意味", "よみ", "日進月歩", "意味", "よみ"},
       {"日進月歩"}},
      {"three characters", {"一石二", "意味", "よみ"}, {}},
      {"an inner space counts as a character", {"一石 鳥", "意味", "よみ"}, {"一石 鳥"}},
      {"four kana and four ASCII letters", {"あいうえ", "意味", "よみ", "abcd", "x", "y"}, {"あいうえ", "abcd"}},
      {"empty meaning", {"十人十色", "", "よみ"}, {}},
      {"meaning one half-width space", {"十人十色", " ", "よみ"}, {}},
      {"meaning one full-width space", {"十人十色", "　", "よみ"}, {}},
      {"empty reading", {"十人十色", "意味", ""}, {}},
      {"reading one half-width space", {"十人十色", "意味", " "}, {}},
      {"reading one full-width space", {"十人十色", "意味", "　"}, {}},
      {"two spaces are not rejected", {"十人十色", "  ", "　　"}, {"十人十色"}},
      {"duplicates and built-in idioms are separate entries",
       {"十人十色", "a", "b", "十人十色", "c", "d", "一石二鳥", "e", "f"},
       {"十人十色", "十人十色", "一石二鳥"}},
      {"invalid groups skipped one by one",
       {"", "", "", "日進月歩", "意味", "よみ", "一二三", "意味", "よみ", "因果応報", "意味", "よみ"},
       {"日進月歩", "因果応報"}},
  };
  for (const Case& c : cases) {
    // Parsing and counting get the same bytes and must agree, since the count is also used without
    // the entries.
    EXPECT_EQ(Idioms(ParseAddedIdioms(MakeFile(c.body))), c.expected) << c.what;
    EXPECT_EQ(CountValidAddedIdioms(MakeFile(c.body)), static_cast<int>(c.expected.size())) << c.what;
  }
}

// The spaces around the meaning and the reading must come back as written. The idiom has no such
// freedom: a trailing space there makes it five characters long and costs the whole group.
TEST(AddedIdiomsParse, FieldsAreTakenUnchangedInFileOrder) {
  // Within a group the meaning comes before the reading; nothing is trimmed.
  auto entries = ParseAddedIdioms(MakeFile({"十人十色", " 人それぞれ ", "じゅうにんといろ "}));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Idiom, u"十人十色");
  EXPECT_EQ(entries[0].Meaning, u" 人それぞれ ");
  EXPECT_EQ(entries[0].Reading, u"じゅうにんといろ ");
}

TEST(AddedIdiomsParse, LineEnds) {
  const std::vector<std::string> body = {"十人十色", "意味", "よみ", "因果応報", "意味", "よみ"};
  const Names both = {"十人十色", "因果応報"};
  struct Case {
    const char* what;
    std::string bytes;
    Names expected;
  } cases[] = {
      {"CRLF", MakeFile(body, "\r\n"), both},
      {"LF only", MakeFile(body, "\n"), both},
      {"CR only", MakeFile(body, "\r"), both},
      {"no break after the last line", MakeFile(body).substr(0, MakeFile(body).size() - 2), both},
      // An extra break at the end is one more (empty) line: it completes no group here.
      {"blank line at the end", MakeFile({"十人十色", "意味", "よみ", "因果応報", "意味"}) + "\r\n", {"十人十色"}},
      // 13 header lines, then one line ended by two breaks makes the 15th (empty) line,
      // so the group starts at line 16; read as one break it would start a line early.
      {"LF CR is two breaks", Header(13) + "h\n\r" + Sjis("十人十色\r\n意味\r\nよみ\r\n"), {"十人十色"}},
      {"CR CR LF is two breaks", Header(13) + "h\r\r\n" + Sjis("十人十色\r\n意味\r\nよみ\r\n"), {"十人十色"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Idioms(ParseAddedIdioms(c.bytes)), c.expected) << c.what;

  // Mixed breaks in one file, as after pasting from elsewhere.
  std::string mixed = MakeFile({}, "\n");
  // The six lines end in CR, CRLF, LF, LF, CR and the end of the file, so the kind of break cannot
  // be settled once from the first one found.
  mixed += Sjis("十人十色\r意味\r\nよみ\n因果応報\n意味\rよみ");
  EXPECT_EQ(Idioms(ParseAddedIdioms(mixed)), both);
}

TEST(AddedIdiomsParse, BytesThatAreNotShiftJisKeepTheOtherGroups) {
  // Header lines of binary junk (no line-break bytes, NUL included) and a stray lead byte
  // right before a break must not swallow a break or stop the reading.
  platform::Random random(7);
  std::string file;
  for (int line = 0; line < 15; ++line) {
    for (int i = 0; i < 200; ++i) {
      char c;
      do c = static_cast<char>(random.Next(256)); while (c == '\r' || c == '\n');
      file += c;
    }
    file += "\r\n";
  }
  file += Sjis("十人十色\r\n") + "\x82\x82\xff\x82\r\n" + Sjis("よみ\r\n");  // junk meaning is still text
  // Here the break after the lead byte 0x82 is a single byte. A decoder that took it as the second
  // half of a character would join two lines and shift the groups after it; with CRLF, as in the
  // line above, the LF would still end the line.
  file += Sjis("因果応報\r\n意味") + "\x82\n" + Sjis("よみ") + "\x82\r";      // lead byte before each break
  // This group holds no damaged bytes, so finding it whole shows that the reading is still in step
  // after the two before it.
  file += Sjis("日進月歩\r意味\rよみ\r");
  auto entries = ParseAddedIdioms(file);
  EXPECT_EQ(Idioms(entries), (Names{"十人十色", "因果応報", "日進月歩"}));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].Reading, u"よみ");
}

TEST(AddedIdiomsParse, UnicodeAndUtf8FilesFromNotepad) {
  const std::u16string text =
      u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n"
      u"十人十色\r\n人それぞれ\r\nじゅうにんといろ\r\n一二三\r\n意味\r\nよみ\r\n";
  // Each string starts with its byte order mark, and the loop adds every UTF-16 unit in that
  // order: 十 is U+5341, so it becomes 41 53 in the first and 53 41 in the second.
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (char16_t u : text) {
    le += static_cast<char>(u & 0xFF), le += static_cast<char>(u >> 8);
    be += static_cast<char>(u >> 8), be += static_cast<char>(u & 0xFF);
  }
  const std::string utf8 = ToUtf8(text);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"UTF-16LE", le}, {"UTF-16BE", be}, {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8}, {"UTF-8", utf8}};
  // The plain UTF-8 row has no mark and must be recognised by its content. One entry is expected
  // from two groups, because 一二三 has three characters.
  for (const Case& c : cases) {
    auto entries = ParseAddedIdioms(c.bytes);
    // A failed ASSERT leaves the whole test, so the encodings after the failing one are not tried.
    // It also keeps entries[0] from being read in an empty vector.
    ASSERT_EQ(entries.size(), 1u) << c.what;
    EXPECT_EQ(entries[0].Idiom, u"十人十色") << c.what;
    EXPECT_EQ(entries[0].Meaning, u"人それぞれ") << c.what;
    EXPECT_EQ(entries[0].Reading, u"じゅうにんといろ") << c.what;
  }
}

TEST(AddedIdiomsParse, HugeFileWithCrOnlyBreaks) {
  // The body has 600,000 lines and about 7.3 million bytes. A reader that went over the rest of
  // the file again for each line would make this test crawl.
  const int groups = 200000;
  std::string file = MakeFile({}, "\r");
  const std::string valid = Sjis("十人十色\r人それぞれ\rじゅうにんといろ\r");
  const std::string invalid = Sjis("十人十\r人それぞれ\rじゅうにんといろ\r");
  // Every fourth group is invalid, which gives 150,000 valid and 50,000 skipped. The group count
  // must stay a multiple of 4 for the expected numbers below to be exact.
  for (int i = 0; i < groups; ++i) file += (i % 4 == 3) ? invalid : valid;
  const auto entries = ParseAddedIdioms(file);
  EXPECT_EQ(entries.size(), static_cast<size_t>(groups / 4 * 3));
  // The very last group, i = 199999, is an invalid one (199999 % 4 = 3), so this is the reading of
  // the group before it.
  EXPECT_EQ(entries.back().Reading, u"じゅうにんといろ");
  EXPECT_EQ(CountValidAddedIdioms(file), groups / 4 * 3);
  const AddedIdiomCounts counts = CountAddedIdiomGroups(file);
  EXPECT_EQ(counts.valid, groups / 4 * 3);
  EXPECT_EQ(counts.skipped, groups / 4);
}

// Skipped groups are counted beside the valid ones; a trailing part group is neither.
TEST(AddedIdiomsParse, CountsSkippedGroups) {
  const std::string valid = Sjis("十人十色\r\n人それぞれ\r\nじゅうにんといろ\r\n");
  const std::string shortIdiom = Sjis("十人十\r\n人それぞれ\r\nじゅうにんといろ\r\n");
  // The idiom has its four characters, so the empty meaning alone rejects this group. Both reasons
  // feed the same counter: 3 short idioms + 2 empty meanings = 5 skipped.
  const std::string noMeaning = Sjis("一期一会\r\n\r\nいちごいちえ\r\n");
  std::string file = MakeFile({});
  for (int i = 0; i < 3; ++i) file += valid;
  for (int i = 0; i < 3; ++i) file += shortIdiom;
  for (int i = 0; i < 2; ++i) file += noMeaning;
  file += Sjis("一石二鳥\r\nひとつで二つ\r\n");
  const AddedIdiomCounts counts = CountAddedIdiomGroups(file);
  EXPECT_EQ(counts.valid, 3);
  EXPECT_EQ(counts.skipped, 5);
}

// A scratch tree per test: documents/ルルカ工房/PomuRanScrData and an ExeFolder with its
// PomuranScrData, in the Windows path form the store uses (the headless backend maps it).
class AddedIdiomsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps tests from sharing a tree, and the removal below clears
    // what an interrupted run may have left.
    root_ = fs::path(::testing::TempDir()) /
            ("added_idioms_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    // Only the program's side is made. The user's folder stays missing, which the tests of a first
    // start and of a missing file depend on.
    fs::create_directories(root_ / "exe" / "PomuranScrData");
    userDataFolder_ = FromUtf8(root_.string()) + u"\\documents\\ルルカ工房\\PomuRanScrData";
    // This path ends in a backslash and the user's folder does not: file names are appended to
    // exeFolder_ directly.
    exeFolder_ = FromUtf8(root_.string()) + u"\\exe\\";
  }
  void TearDown() override { fs::remove_all(root_); }

  // The standard file functions need the host's separators, so a path goes through here before a
  // test touches it itself.
  fs::path Native(const std::u16string& path) {
    std::string p = ToUtf8(path);
    for (char& c : p)
      if (c == '\\') c = '/';
    return fs::path(p);
  }
  static void Write(const fs::path& path, const std::string& bytes) {
    // Making the parents means that WriteUserFile also creates the user's folder, so a test that
    // needs it missing must check that first.
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the code under test opens it. Binary mode keeps the line breaks as given.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const fs::path& path) {
    // A missing file reads as an empty string here, so a test for absence has to ask fs::exists
    // instead.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteUserFile(const std::string& bytes) { Write(Native(AddedIdiomFilePath(userDataFolder_)), bytes); }
  // The sibling counts as installed when both the .scr file and the data folder are there. Calling
  // this again restores whichever was removed.
  void InstallMarupoko() {
    Write(Native(exeFolder_ + u"まるぽこセーバー.scr"), "MZ");
    fs::create_directories(Native(exeFolder_ + u"MarupokoData"));
  }

  fs::path root_;
  std::u16string userDataFolder_, exeFolder_;
};

TEST_F(AddedIdiomsFiles, LoadAndCountReadTheUsersFile) {
  // A missing file is an ordinary state and not an error: loading gives no entries and counting
  // gives 0.
  EXPECT_TRUE(LoadAddedIdioms(userDataFolder_).empty());  // folder missing
  EXPECT_EQ(CountAddedIdioms(userDataFolder_), 0);
  fs::create_directories(Native(AddedIdiomFilePath(userDataFolder_)));  // a folder of that name
  EXPECT_EQ(CountAddedIdioms(userDataFolder_), 0);
  // The empty folder has to go first, or the user's file could not be created under the same name.
  fs::remove(Native(AddedIdiomFilePath(userDataFolder_)));

  WriteUserFile(MakeFile({"十人十色", "人それぞれ", "じゅうにんといろ", "一二三", "x", "y"}));
  auto entries = LoadAddedIdioms(userDataFolder_);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Reading, u"じゅうにんといろ");
  EXPECT_EQ(CountAddedIdioms(userDataFolder_), 1);
  // Counting reads the file anew each time.
  WriteUserFile(MakeFile({"十人十色", "a", "b", "日進月歩", "c", "d"}));
  EXPECT_EQ(CountAddedIdioms(userDataFolder_), 2);
}

TEST_F(AddedIdiomsFiles, TemplateIsCopiedOnlyWhenTheUsersFileIsMissing) {
  // The template has one group and the user's file below has two, so the count alone tells which
  // of them is in place.
  Write(Native(AddedIdiomTemplatePath(exeFolder_)), MakeFile({"十人十色", "a", "b"}));
  // Neither "ルルカ工房" nor PomuRanScrData exists yet: both levels are created.
  EXPECT_TRUE(EnsureAddedIdiomFile(userDataFolder_, exeFolder_));
  EXPECT_EQ(CountAddedIdioms(userDataFolder_), 1);

  WriteUserFile(MakeFile({"日進月歩", "a", "b", "因果応報", "c", "d"}));
  // The result is true here as well, although nothing is copied: it says that the file is there.
  EXPECT_TRUE(EnsureAddedIdiomFile(userDataFolder_, exeFolder_));
  EXPECT_EQ(CountAddedIdioms(userDataFolder_), 2);  // the user's edits survive
}

TEST_F(AddedIdiomsFiles, MissingTemplateFailsSilentlyButTheFolderIsMade) {
  // SetUp leaves the program's data folder empty, so there is no template to copy.
  EXPECT_FALSE(EnsureAddedIdiomFile(userDataFolder_, exeFolder_));
  EXPECT_TRUE(platform::DirectoryExists(userDataFolder_));
  // Not even an empty file may be left behind. A later call would take it for the user's own and
  // would not copy the template.
  EXPECT_FALSE(platform::FileExists(AddedIdiomFilePath(userDataFolder_)));
}

// The export drops the header by line count and not by content, which is why fifteen bare line
// feeds serve as one. In the last row C0 8D would decode loosely to 0x0D, a CR, and split the
// idiom in two; instead each of the two bytes becomes a question mark.
TEST(AddedIdiomsExport, LinesFromSixteenOnUnchangedEachEndedByCrLf) {
  struct Case {
    const char* what;
    std::string input;
    std::string expected;
  } cases[] = {
      {"invalid and incomplete groups are copied too",
       MakeFile({"一石二鳥 ", "　", "よみ", "十人十色", "a", "b", "因果応報"}),
       Sjis("一石二鳥 \r\n　\r\nよみ\r\n十人十色\r\na\r\nb\r\n因果応報\r\n")},
      {"LF and CR breaks become CRLF, the last line gets one too",
       MakeFile({}, "\n") + Sjis("十人十色\ra\n\nb"), Sjis("十人十色\r\na\r\n\r\nb\r\n")},
      {"bytes outside Shift-JIS pass through", MakeFile({}) + "\x82\xff\r\n", "\x82\xff\r\n"},
      {"header only", MakeFile({}), ""},
      {"UTF-8 becomes the system code page", std::string(15, '\n') + "十人十色\nじゅうにんといろ\n",
       Sjis("十人十色\r\nじゅうにんといろ\r\n")},
      {"a line break spelled as an overlong UTF-8 form stays inside its line as ??",
       "\xEF\xBB\xBF" + std::string(15, '\n') + "十人\xC0\x8D十色\n", Sjis("十人??十色\r\n")},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeMarupokoExport(c.input), c.expected) << c.what;
}

TEST_F(AddedIdiomsFiles, ExportReplacesJukugoTxtAsAWhole) {
  InstallMarupoko();
  const fs::path jukugo = Native(exeFolder_ + u"MarupokoData\\jukugo.txt");
  // The new export is 30 bytes long (16 for the first group, 14 for the second), so writing over
  // the old file without cutting it would leave 4970 of these.
  Write(jukugo, std::string(5000, 'x'));  // a longer earlier export must not leave a tail
  WriteUserFile(MakeFile({"十人十色", "a", "b", "一二三", "c", "d"}, "\n"));
  ASSERT_TRUE(ExportToMarupoko(userDataFolder_, exeFolder_));
  EXPECT_EQ(Read(jukugo), Sjis("十人十色\r\na\r\nb\r\n一二三\r\nc\r\nd\r\n"));
}

TEST_F(AddedIdiomsFiles, ExportWithoutAReadableFileWritesNothing) {
  // With the sibling installed, the missing user file is the one thing that can make the export
  // fail.
  InstallMarupoko();
  EXPECT_FALSE(ExportToMarupoko(userDataFolder_, exeFolder_));
  EXPECT_FALSE(fs::exists(Native(exeFolder_ + u"MarupokoData\\jukugo.txt")));
}

TEST_F(AddedIdiomsFiles, ExportIsOfferedOnlyWithEntriesAndTheSiblingInstalled) {
  EXPECT_FALSE(MarupokoInstalled(exeFolder_));
  WriteUserFile(MakeFile({"十人十色", "a", "b"}));
  EXPECT_FALSE(MarupokoExportOffered(true, userDataFolder_, exeFolder_));  // sibling missing

  Write(Native(exeFolder_ + u"まるぽこセーバー.scr"), "MZ");
  // A plain file under the folder's name must not pass, since the export has to write jukugo.txt
  // inside it.
  Write(Native(exeFolder_ + u"MarupokoData"), "not a folder");
  EXPECT_FALSE(MarupokoInstalled(exeFolder_));
  EXPECT_FALSE(MarupokoExportOffered(true, userDataFolder_, exeFolder_));

  fs::remove(Native(exeFolder_ + u"MarupokoData"));
  fs::create_directories(Native(exeFolder_ + u"MarupokoData"));
  EXPECT_TRUE(MarupokoInstalled(exeFolder_));
  EXPECT_TRUE(MarupokoExportOffered(true, userDataFolder_, exeFolder_));
  // Everything else still holds from the line above, so the first argument alone withholds the
  // offer.
  EXPECT_FALSE(MarupokoExportOffered(false, userDataFolder_, exeFolder_));

  fs::remove(Native(exeFolder_ + u"まるぽこセーバー.scr"));
  EXPECT_FALSE(MarupokoExportOffered(true, userDataFolder_, exeFolder_));
  // The .scr file is put back so that the last check can fail only because of what the user's file
  // contains.
  InstallMarupoko();

  // The first idiom has three characters and the second meaning is a single full-width space, so
  // the file has two groups but a valid count of 0.
  WriteUserFile(MakeFile({"一二三", "a", "b", "十人十色", "　", "b"}));  // only invalid groups
  EXPECT_FALSE(MarupokoExportOffered(true, userDataFolder_, exeFolder_));
}

TEST(AddedIdiomsTemplate, ShippedTemplateParsesToItsExamples) {
  std::ifstream in(fs::path(POMU_SOURCE_DIR) / "assets" / "PomuranScrData" / "追加問題.txt", std::ios::binary);
  ASSERT_TRUE(in) << "template missing";
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});

  // Shift-JIS throughout, every line ended by CRLF, 15 header lines and three groups.
  EXPECT_EQ(platform::FromAnsi(bytes).find(u'\uFFFD'), std::u16string::npos);
  size_t crlf = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      // The tests on i come first so that a break at either end of the file is reported without an
      // index outside the string.
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
      ++crlf;
    }
    if (bytes[i] == '\r') {
      EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at " << i;
    }
  }
  // 15 header lines + 3 groups of 3 lines = 24. Adding an example to the template changes this
  // number and the list of names below.
  EXPECT_EQ(crlf, 24u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

  const auto entries = ParseAddedIdioms(bytes);
  EXPECT_EQ(Idioms(entries), (Names{"十人十色", "因果応報", "日進月歩"}));
  // The template already has the export's encoding and line ends, so the export is as long as the
  // rest of the file from the first idiom on. This holds while the header does not mention 十人十色,
  // because find stops at its first place.
  EXPECT_EQ(MakeMarupokoExport(bytes).size(), bytes.size() - bytes.find(Sjis("十人十色")));
  for (const IdiomEntry& e : entries) {
    // Parsing keeps idioms that are also built in, so an example that repeated one would become a
    // second entry for it.
    for (int i = 0; i < kBuiltinIdiomCount; ++i) EXPECT_NE(e.Idiom, BuiltinIdiom(i).Idiom);
    EXPECT_FALSE(e.Meaning.empty());
    EXPECT_FALSE(e.Reading.empty());
  }
}

}  // namespace
