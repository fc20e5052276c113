// Writing files so that a failure cannot destroy them: every writer of the programs goes
// through a temporary file that replaces the old one only when it is complete. A full disk
// is simulated by the headless backend's free-space figure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/files.h"
#include "platform/headless/headless_config.h"
#include "platform/forms/message_box.h"
#include "platform/text/text.h"
#include "store/added_idioms.h"
#include "store/ini_file.h"
#include "store/settings_file.h"

using platform::FromUtf8;
using platform::ToUtf8;

namespace {

class SafeWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::ResetConfig();
    char tmpl[] = "/tmp/safe_write_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = FromUtf8(tmpl);
  }
  void TearDown() override {
    platform::headless::ResetConfig();
    std::system(("rm -rf " + ToUtf8(root_)).c_str());
  }

  std::string Read(const std::u16string& path) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadFileBytes(path, bytes)) << ToUtf8(path);
    return bytes;
  }
  std::vector<std::u16string> Names(const std::u16string& folder) {
    std::vector<std::u16string> names;
    for (const auto& entry : platform::ListDirectory(folder)) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
  }
  void DiskFullAfter(uint64_t bytes) { platform::headless::Config().freeDiskBytes = bytes; }

  std::u16string root_;
};

// A settings file of about 200 KB: many picture keys, the other settings after them.
std::string LargeSettings() {
  std::string ini = "[Picture]\r\nAdd=1\r\nCount=3000\r\n";
  for (int i = 0; i < 3000; ++i)
    ini += std::to_string(i + 2) + "=C:\\Users\\someone\\Pictures\\holiday\\photo_" + std::to_string(i) + ".jpg\r\n";
  ini += "[Settei]\r\nImiHyoji=1\r\nBallSpeed=3\r\n[BGM]\r\nSingle=1\r\nName=C:\\music\\song.mid\r\n";
  return ini;
}

TEST_F(SafeWriteTest, ReplacingAFileLeavesOnlyTheNewBytesWithTheOldPermissions) {
  const std::u16string path = root_ + u"\\file.dat";
  ASSERT_TRUE(platform::WriteFileBytes(path, "old contents, longer than the new ones"));
  ASSERT_EQ(chmod(ToUtf8(root_ + u"/file.dat").c_str(), 0640), 0);

  ASSERT_TRUE(platform::WriteFileBytes(path, "new"));
  EXPECT_EQ(Read(path), "new");
  EXPECT_EQ(Names(root_), std::vector<std::u16string>{u"file.dat"});
  struct stat st;
  ASSERT_EQ(stat(ToUtf8(root_ + u"/file.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  ASSERT_TRUE(platform::WriteFileBytes(path, ""));
  EXPECT_EQ(Read(path), "");
}

// Each writer of the programs, on a disk that fills part-way through its write: the caller
// hears of the failure, the old file keeps every byte and no temporary file is left.
TEST_F(SafeWriteTest, AFullDiskLeavesEveryOldFileAsItWas) {
  const std::u16string data = root_ + u"\\data";
  const std::u16string exe = root_ + u"\\exe\\";
  ASSERT_TRUE(platform::CreateDirectories(data));
  ASSERT_TRUE(platform::CreateDirectories(exe + u"MarupokoData"));
  std::string addedFile;
  for (int i = 0; i < 15; ++i) addedFile += "header\r\n";
  for (int i = 0; i < 4000; ++i) addedFile += "\x88\xea\x90\xce\x93\xf1\x92\xb9\r\nmeaning\r\nreading\r\n";

  struct Case {
    const char* writer;
    std::u16string file;
    std::string oldBytes;
    uint64_t freeBytes;           // the disk fills after this many bytes of the new file
    std::function<bool()> write;  // false or a HandlerError: the failure the caller sees
  } cases[] = {
      {"ini value", data + u"\\Settei.ini", LargeSettings(), 64 * 1024,
       [&] { return store::IniFile(data + u"\\Settei.ini").WriteString(u"Settei", u"Sound", u"0"); }},
      {"setting", data + u"\\Settei.ini", LargeSettings(), 64 * 1024,
       [&] {
         store::SettingsFile(data).WriteBool(store::settings::kSound, false);
         return true;
       }},
      {"font style", data + u"\\record.dat", std::string(1, '\x03'), 0,
       [&] {
         store::SettingsFile(data).WriteFontStyle(1);
         return true;
       }},
      {"export", exe + u"MarupokoData\\jukugo.txt", std::string(100000, 'x'), 64 * 1024,
       [&] { return ExportToMarupoko(data, exe); }},
      {"copy", data + u"\\copy.txt", std::string(70000, 'y'), 64 * 1024,
       [&] { return platform::CopyFileTo(data + u"\\追加問題.txt", data + u"\\copy.txt", false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    platform::headless::ResetConfig();
    ASSERT_TRUE(platform::WriteFileBytes(data + u"\\追加問題.txt", addedFile));
    ASSERT_TRUE(platform::WriteFileBytes(c.file, c.oldBytes));
    const std::u16string folder = c.file.substr(0, c.file.rfind(u'\\'));
    const std::vector<std::u16string> before = Names(folder);

    DiskFullAfter(c.freeBytes);
    bool reported = false;
    try {
      reported = !c.write();
    } catch (const platform::HandlerError&) {
      reported = true;
    }
    EXPECT_TRUE(reported);
    EXPECT_TRUE(Read(c.file) == c.oldBytes) << "the old file changed";
    EXPECT_EQ(Names(folder), before);
  }
}

TEST_F(SafeWriteTest, FailedWritesOfNewFilesLeaveNothing) {
  // No room at all: neither the file nor a temporary one appears.
  ASSERT_TRUE(platform::WriteFileBytes(root_ + u"\\from", "template"));
  DiskFullAfter(0);
  EXPECT_FALSE(platform::WriteFileBytes(root_ + u"\\new.ini", "[a]\r\nb=1\r\n"));
  EXPECT_FALSE(platform::CopyFileTo(root_ + u"\\from", root_ + u"\\copy", false));
  EXPECT_EQ(Names(root_), std::vector<std::u16string>{u"from"});
  platform::headless::ResetConfig();

  // A folder in the file's place, or a missing folder, is never written.
  ASSERT_TRUE(platform::CreateDirectories(root_ + u"\\taken"));
  EXPECT_FALSE(platform::WriteFileBytes(root_ + u"\\taken", "x"));
  EXPECT_FALSE(platform::WriteFileBytes(root_ + u"\\missing\\file", "x"));
  EXPECT_EQ(Names(root_), (std::vector<std::u16string>{u"from", u"taken"}));
  EXPECT_TRUE(Names(root_ + u"\\taken").empty());
}

TEST_F(SafeWriteTest, CopyThatMustNotReplaceKeepsTheExistingFile) {
  ASSERT_TRUE(platform::WriteFileBytes(root_ + u"\\from", "template"));
  ASSERT_TRUE(platform::WriteFileBytes(root_ + u"\\to", "the user's own"));
  EXPECT_FALSE(platform::CopyFileTo(root_ + u"\\from", root_ + u"\\to", true));
  EXPECT_EQ(Read(root_ + u"\\to"), "the user's own");
  EXPECT_TRUE(platform::CopyFileTo(root_ + u"\\from", root_ + u"\\new", true));
  EXPECT_EQ(Read(root_ + u"\\new"), "template");
  EXPECT_EQ(Names(root_), (std::vector<std::u16string>{u"from", u"new", u"to"}));
}

}  // namespace
