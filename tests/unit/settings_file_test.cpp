// "Settei.ini": typed reading and writing of single keys, and the screen's reading at its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/forms/canvas.h"
#include "platform/system/files.h"
#include "platform/headless/headless_config.h"
#include "platform/forms/message_box.h"
#include "platform/text/text.h"
#include "store/settings_file.h"

using namespace store::settings;
using platform::FromUtf8;
using store::ReadScreenSettings;
using store::ScreenSettings;
using store::SettingsFile;

namespace {

// Hexadecimal text is taken as a 32-bit pattern, so "$FFFFFFFF" gives -1, while the decimal
// 2147483648, one above the greatest int, is refused. Blanks in front are skipped, but the
// full-width digit "１" does not count as a digit. The least int is spelled -2147483647 - 1 because
// the literal 2147483648 does not fit an int.
TEST(SettingInteger, ParsesNumbersTheWayTheLibraryDoes) {
  struct Case {
    const char16_t* text;
    bool ok;
    int value;
  } cases[] = {
      {u"5", true, 5},        {u"-1", true, -1},       {u"+7", true, 7},        {u" 12", true, 12},
      {u"0x1F", true, 31},    {u"$10", true, 16},      {u"$FFFFFFFF", true, -1}, {u"2147483647", true, 2147483647},
      {u"-2147483648", true, -2147483647 - 1},
      {u"", false, 0},        {u"-", false, 0},        {u"abc", false, 0},      {u"1.0", false, 0},
      {u"12a", false, 0},     {u"2147483648", false, 0}, {u"0x", false, 0},     {u"１", false, 0},
  };
  for (const Case& c : cases) {
    int value = 12345;
    EXPECT_EQ(store::ParseSettingInteger(c.text, value), c.ok) << platform::ToUtf8(c.text);
    // The value is compared only after a success; what a refused text leaves in it is not pinned
    // down here.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << platform::ToUtf8(c.text);
    }
  }
}

// Every test gets a new scratch root and a reset fake configuration. SetUp only computes the
// settings folder's path and does not create it, so a test can also start with no folder at all.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::ResetConfig();
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/settings_file_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = FromUtf8(tmpl);
    folder_ = root_ + u"\\docs\\ルルカ工房\\PomuRanScrData";
    // Ends in a backslash because picture names are appended to it directly, unlike folder_, where
    // the tests add the separator themselves.
    exe_ = root_ + u"\\exe\\";
  }
  void TearDown() override {
    // The root needs no quotes in the shell: it holds only the template's characters and the
    // letters and digits mkdtemp put in.
    std::system(("rm -rf " + platform::ToUtf8(root_)).c_str());
    platform::headless::ResetConfig();
  }

  // Replaces the whole file, in code page bytes, so one test can call it again to go through
  // several settings in turn.
  void WriteIni(const std::u16string& text) {
    ASSERT_TRUE(platform::CreateDirectories(folder_));
    ASSERT_TRUE(platform::WriteFileBytes(folder_ + u"\\Settei.ini", platform::ToAnsi(text)));
  }
  // Two bytes are enough even for a .jpg, since the tests using it only ask whether the picture is
  // listed. EXPECT is used because gtest's ASSERT macros return without a value and cannot stand
  // in a function that returns one.
  std::u16string MakePicture(const std::u16string& name) {
    std::u16string path = root_ + u"\\" + name;
    EXPECT_TRUE(platform::WriteFileBytes(path, "BM"));
    return path;
  }
  // Reads the files anew on each call, so it sees the latest WriteIni.
  ScreenSettings Screen(int addedIdioms = 0) { return ReadScreenSettings(folder_, exe_, addedIdioms); }

  std::u16string root_, folder_, exe_;
};

TEST_F(SettingsFileTest, BooleansAndIntegersFallBackToTheirDefaults) {
  // Booleans are read as integers: 2 and -1 are true, 0 is false, and "yes" is no number, so it
  // yields the default.
  WriteIni(u"[Settei]\nImiHyoji=2\nSound=-1\nBallSpeed=abc\n[Picture]\nNoShow=0\nAdd=yes\nCount=1.5\n");
  SettingsFile file(folder_);
  EXPECT_TRUE(file.ReadBool(kImiHyoji));
  EXPECT_TRUE(file.ReadBool(kSound));
  EXPECT_EQ(file.ReadInt(kBallSpeed), 5);
  EXPECT_FALSE(file.ReadBool(kNoShow, true));
  EXPECT_FALSE(file.ReadBool(kPictureAdd));
  // The same stored "yes" now reads as true, because the caller's default takes the place of the
  // key's own. Count=1.5 below likewise gives 0 or 1 depending on the default passed.
  EXPECT_TRUE(file.ReadBool(kPictureAdd, true));
  EXPECT_EQ(file.ReadInt(kPictureCount), 0);
  EXPECT_EQ(file.ReadInt(kPictureCount, kScreenPictureCountDefault), 1);
  EXPECT_EQ(file.ReadString(kFontName), u"ＭＳ Ｐ明朝");
  EXPECT_TRUE(file.Has(kSound));
  // ReadString above answered with the default name although the key is absent; Has tells the two
  // situations apart.
  EXPECT_FALSE(file.Has(kFontName));
}

TEST_F(SettingsFileTest, WritesCreateTheFolderAndStoreTextForms) {
  SettingsFile file(folder_);
  EXPECT_FALSE(file.Exists());
  file.WriteBool(kImiHyoji, true);
  file.WriteBool(kSound, false);
  file.WriteInt(kBallSpeed, 10);
  file.WriteString(kBgmFolda, u"D:\\曲 集");
  // Picture index 0 is stored under key "2", as the expected text below shows.
  file.WritePicturePath(0, u"C:\\a.jpg");
  // The style goes to record.dat and not to the ini, so it leaves no trace in the text compared
  // below. Bold is 1 and italic 2, which reads back as 3.
  file.WriteFontStyle(platform::kBold | platform::kItalic);
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(file.Path(), bytes));
  EXPECT_EQ(platform::FromAnsi(bytes),
            u"[Settei]\r\nImiHyoji=1\r\nSound=0\r\nBallSpeed=10\r\n[BGM]\r\nFolda=D:\\曲 集\r\n[Picture]\r\n2=C:\\a.jpg\r\n");
  EXPECT_EQ(file.ReadPicturePath(0), u"C:\\a.jpg");
  EXPECT_EQ(file.ReadFontStyle(), std::optional<uint8_t>(3));
}

TEST_F(SettingsFileTest, FailedWritesRaiseTheHandlerErrorWithThePath) {
  // A directory carrying the file's name makes opening it for writing fail, without relying on
  // permissions.
  ASSERT_TRUE(platform::CreateDirectories(folder_ + u"\\Settei.ini"));  // a folder in the way
  ASSERT_TRUE(platform::CreateDirectories(folder_ + u"\\record.dat"));
  SettingsFile file(folder_);
  try {
    file.WriteBool(kSound, true);
    FAIL() << "no error";
  } catch (const platform::HandlerError& e) {
    EXPECT_EQ(e.message(), folder_ + u"\\Settei.ini に書き込めません");
  }
  try {
    // The style has its own file, so the error names record.dat and is worded differently from the
    // ini's.
    file.WriteFontStyle(1);
    FAIL() << "no error";
  } catch (const platform::HandlerError& e) {
    EXPECT_EQ(e.message(), u"ファイル " + folder_ + u"\\record.dat を作成できません");
  }
}

TEST_F(SettingsFileTest, WithoutTheFileTheScreenUsesDefaults) {
  // Five added idioms do not switch priority on by themselves; the setting has to be stored as
  // well.
  ScreenSettings s = Screen(5);
  EXPECT_FALSE(s.ImiHyoji);
  EXPECT_TRUE(s.Sound);
  EXPECT_FALSE(s.NoShow);
  EXPECT_FALSE(s.PriorityActive);
  // The default speed 5 times 150 ms.
  EXPECT_EQ(s.FallIntervalMs, 750);
  EXPECT_FALSE(s.BgmOn);
  EXPECT_FALSE(s.FontChosen);
  EXPECT_EQ(s.PictureList,
            (std::vector<std::u16string>{exe_ + u"PomuranScrData\\Haikei.bmp", exe_ + u"PomuranScrData\\Haikei1.jpg"}));
  EXPECT_FALSE(platform::DirectoryExists(folder_));  // the screen only reads
}

TEST_F(SettingsFileTest, ScreenTakesEveryValue) {
  WriteIni(u"[Settei]\nImiHyoji=1\nSound=0\nBallSpeed=3\n[TuikaJukugo]\nYusen=1\nMarupoko=1\n"
           u"[BGM]\nSingle=1\nRandom=0\nName=C:\\曲\\a.mid\nFolda=C:\\曲\n");
  ScreenSettings s = Screen(1);
  EXPECT_TRUE(s.ImiHyoji);
  EXPECT_FALSE(s.Sound);
  EXPECT_TRUE(s.PriorityActive);
  EXPECT_EQ(s.BallSpeed, 3);
  EXPECT_EQ(s.FallIntervalMs, 450);
  EXPECT_TRUE(s.BgmOn);
  EXPECT_EQ(s.MusicFile, u"C:\\曲\\a.mid");
  EXPECT_EQ(s.MusicFolder, u"");  // only taken when "Random" is true
  EXPECT_FALSE(Screen(0).PriorityActive);  // no added idiom loaded

  WriteIni(u"[BGM]\nSingle=1\nRandom=1\nName=a.mid\nFolda=C:\\曲\n[Settei]\nSound=x\n");
  s = Screen();
  // The name is passed on as stored, without the folder put in front of it.
  EXPECT_EQ(s.MusicFile, u"a.mid");
  EXPECT_EQ(s.MusicFolder, u"C:\\曲");
  EXPECT_TRUE(s.Sound);  // not a number: the default

  // A stored Name alone does not turn the music on.
  WriteIni(u"[BGM]\nSingle=0\nName=a.mid\n");
  EXPECT_FALSE(Screen().BgmOn);
}

// The speed is held to 1..10 and then counts 150 ms a step: 0 and -4 become 1 and give 150, 11
// becomes 10 and gives 1500. Multiplying 2147483647 by 150 in an int before limiting it would
// overflow. "fast" is no number, so the default 5 gives 750.
TEST_F(SettingsFileTest, FallIntervalIsHeldToTheDialogsRange) {
  struct Case {
    const char16_t* stored;
    int interval;
  } cases[] = {{u"1", 150}, {u"10", 1500}, {u"0", 150}, {u"-4", 150}, {u"11", 1500},
               {u"2147483647", 1500}, {u"fast", 750}};
  for (const Case& c : cases) {
    WriteIni(u"[Settei]\nBallSpeed=" + std::u16string(c.stored) + u"\n");
    EXPECT_EQ(Screen().FallIntervalMs, c.interval) << platform::ToUtf8(c.stored);
  }
}

TEST_F(SettingsFileTest, PictureListTakesExistingUserPictures) {
  std::u16string p3 = MakePicture(u"三.jpg"), p4 = MakePicture(u"four.bmp"), p5 = MakePicture(u"five.bmp");
  const std::u16string keys = u"2=" + root_ + u"\\gone.jpg\n3=" + p3 + u"\n4=" + p4 + u"\n5=" + p5 + u"\n";

  // Count=3 covers keys 2, 3 and 4. The absent picture of key 2 is left out but still uses up one
  // of the three, so the list is the two built-in pictures followed by p3 and p4.
  WriteIni(u"[Picture]\nAdd=1\nCount=3\n" + keys);  // key 2 is missing, key 5 is beyond Count
  std::vector<std::u16string> list = Screen().PictureList;
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[2], p3);
  EXPECT_EQ(list[3], p4);

  // NoShow leaves out the user's pictures, yet the two built-in ones stay in the list.
  WriteIni(u"[Picture]\nAdd=1\nNoShow=1\nCount=3\n" + keys);
  EXPECT_EQ(Screen().PictureList.size(), 2u);
  EXPECT_TRUE(Screen().NoShow);

  WriteIni(u"[Picture]\nAdd=0\nCount=3\n" + keys);
  EXPECT_EQ(Screen().PictureList.size(), 2u);

  WriteIni(u"[Picture]\nAdd=1\n2=" + p3 + u"\n3=" + p4 + u"\n");  // no Count: the screen reads one
  EXPECT_EQ(Screen().PictureList, (std::vector<std::u16string>{exe_ + u"PomuranScrData\\Haikei.bmp",
                                                               exe_ + u"PomuranScrData\\Haikei1.jpg", p3}));

  // With this Count the last key number would be 2 + 2147483647 - 1, which is beyond an int. The
  // reading still has to end, with just key 2 added to the two built-in pictures.
  WriteIni(u"[Picture]\nAdd=1\nCount=2147483647\n02=" + p4 + u"\n2=" + p3 + u"\n");  // "02" is not key 2
  EXPECT_EQ(Screen().PictureList.size(), 3u);

  // A negative Count adds no picture.
  WriteIni(u"[Picture]\nAdd=1\nCount=-1\n2=" + p3 + u"\n");
  EXPECT_EQ(Screen().PictureList.size(), 2u);
}

TEST_F(SettingsFileTest, FontIsUsedOnlyWhenInstalledUnderExactlyThatName) {
  platform::headless::Config().installedFonts = {u"ＭＳ Ｐ明朝", u"Tahoma"};
  // A null style removes record.dat, while "" writes an empty one; the cases below depend on that
  // difference. The style is converted as a C string, so a zero byte cannot be passed this way: it
  // would end the string and leave the file empty.
  auto withStyle = [&](const std::u16string& ini, const char* style) {
    WriteIni(ini);
    if (style) ASSERT_TRUE(platform::WriteFileBytes(folder_ + u"\\record.dat", style));
    else platform::DeleteFileAt(folder_ + u"\\record.dat");
  };

  // 5 is bold (1) plus underline (4).
  withStyle(u"[Font]\nName=Tahoma\n", "\x05");
  ScreenSettings s = Screen();
  EXPECT_TRUE(s.FontChosen);
  EXPECT_EQ(s.FontName, u"Tahoma");
  EXPECT_TRUE(s.FontStyleKnown);
  EXPECT_EQ(s.FontStyle, platform::kBold | platform::kUnderline);

  // An empty record.dat counts as a known style with nothing set, unlike an absent one.
  withStyle(u"[Font]\nName=Tahoma\n", "");
  s = Screen();
  EXPECT_TRUE(s.FontStyleKnown);
  EXPECT_EQ(s.FontStyle, 0);

  withStyle(u"[Font]\nName=Tahoma\n", nullptr);  // no record.dat: keep the design style
  s = Screen();
  EXPECT_TRUE(s.FontChosen);
  EXPECT_FALSE(s.FontStyleKnown);

  withStyle(u"[Font]\nName=tahoma\n", "\x01");  // differs only in letter case
  EXPECT_FALSE(Screen().FontChosen);

  withStyle(u"[Settei]\nSound=1\n", "\x01");  // no "Font" "Name": the design fonts stay
  EXPECT_FALSE(Screen().FontChosen);

  // The dialog reads the name with its default, which is installed here.
  std::optional<store::StoredFont> font = store::ReadInstalledFont(SettingsFile(folder_));
  // The style 1 comes from the record.dat left by the last withStyle call, whose ini names no
  // font.
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->name, u"ＭＳ Ｐ明朝");
  EXPECT_EQ(font->style, std::optional<uint8_t>(1));
}

}  // namespace

namespace {

// A file of short keys of at least `bytes` bytes, whose first section stores Sound=0.
std::string ShortKeyFile(size_t bytes) {
  std::string text = "[Settei]\r\nSound=0\r\n[Junk]\r\n";
  const size_t head = text.size();
  // Leaves room for one whole line even when fewer bytes are asked for; the last resize then cuts
  // to exactly the requested size, possibly in the middle of a line. For 50 bytes the head takes
  // 27 and the run grows 5, 10, 20, and then gets the last 3. No copy is longer than the run
  // already written, so source and target never overlap, as memcpy requires.
  text.resize(std::max(bytes, head + 5));
  std::memcpy(&text[head], "k=1\r\n", 5);
  // Each copy doubles the run of lines.
  for (size_t done = 5; head + done < text.size(); done *= 2)
    std::memcpy(&text[head + done], &text[head], std::min(done, text.size() - head - done));
  text.resize(bytes);
  return text;
}

}  // namespace

TEST_F(SettingsFileTest, FilesTooLargeToReadGiveDefaultsAndStayAsTheyAre) {
  constexpr size_t kLimit = store::IniFile::kMaxFileBytes;
  struct Case {
    const char* what;
    const char16_t* name;
    std::string bytes;
    bool readable;
  } cases[] = {
      {"settings at the limit", u"Settei.ini", ShortKeyFile(kLimit), true},
      {"settings a byte above it", u"Settei.ini", ShortKeyFile(kLimit + 1), false},
      {"settings of 100 MB", u"Settei.ini", ShortKeyFile(100u << 20), false},
      {"font style above it", u"record.dat", std::string(kLimit + 1, '\x01'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's files. Otherwise the oversized Settei.ini would still be there in
    // the record.dat case and be reported as a second unreadable file.
    std::system(("rm -rf '" + platform::ToUtf8(root_) + "/docs'").c_str());
    ASSERT_TRUE(platform::CreateDirectories(folder_));
    const std::u16string path = folder_ + u"\\" + c.name;
    ASSERT_TRUE(platform::WriteFileBytes(path, c.bytes));
    SettingsFile file(folder_);

    // Made into a string first, because comparing the two char16_t pointers would compare
    // addresses and not text.
    const bool settings = std::u16string(c.name) == u"Settei.ini";
    EXPECT_EQ(file.UnreadableFiles(), c.readable ? std::vector<std::u16string>{} : std::vector<std::u16string>{path});
    if (settings) {
      // Sound defaults to true and the file stores 0, so the value shows whether the file was
      // really read.
      EXPECT_EQ(Screen().Sound, !c.readable) << "the stored Sound=0 only when the file is read";
      EXPECT_EQ(file.Load().Exists(), c.readable) << "an unreadable file reads as a missing one";
    } else {
      EXPECT_EQ(file.ReadFontStyle(), std::nullopt);
    }
    // The write has to fail: the file reads as a missing one, and saving on that basis would
    // replace all its contents with a single key.
    if (!c.readable && settings) EXPECT_THROW(file.WriteBool(kSound, true), platform::HandlerError);
    std::string after;
    // The explicit bound of 200 MB leaves room to read the 100 MB case back.
    ASSERT_TRUE(platform::ReadFileBytes(path, after, 200u << 20));
    if (c.readable) continue;
    // A plain truth check, since EXPECT_EQ would print both strings, up to 100 MB each, on a
    // failure.
    EXPECT_TRUE(after == c.bytes) << "the file is left as it is";
  }
}

TEST_F(SettingsFileTest, AValueTheCodePageCannotSpellIsNotWrittenAtAll) {
  WriteIni(u"[BGM]\r\nName=C:\\曲\\a.mid\r\n");
  std::string before;
  ASSERT_TRUE(platform::ReadFileBytes(folder_ + u"\\Settei.ini", before));
  SettingsFile file(folder_);
  // Characters code page 932 has no code for: each would be stored as '?' (or a look-alike).
  for (const std::u16string value : {u"C:\\Beyoncé\\a.mid", u"C:\\한글.mid", u"C:\\¥\\a.mid"}) {
    SCOPED_TRACE(platform::ToUtf8(value));
    EXPECT_THROW(file.WriteString(kBgmName, value), platform::HandlerError);
    // The batch mixes a value that can be stored with one that cannot. Queuing them must not
    // throw; Save refuses the batch as a whole, so BGM Single is not stored either.
    store::SettingsWrites writes(file);
    writes.WriteBool(kBgmSingle, true);
    writes.WritePicturePath(0, value);
    EXPECT_THROW(writes.Save(), platform::HandlerError);
    std::string after;
    ASSERT_TRUE(platform::ReadFileBytes(folder_ + u"\\Settei.ini", after));
    EXPECT_EQ(after, before) << "nothing of the writes is stored";
  }
  // What the code page spells, full-width marks included, is stored as it is.
  file.WriteString(kBgmName, u"C:\\＂曲＂\\ａ～.mid");
  // Reading the value back shows that the full-width quotes, letter and tilde were not turned into
  // their ASCII counterparts.
  EXPECT_EQ(file.ReadString(kBgmName), u"C:\\＂曲＂\\ａ～.mid");
}
