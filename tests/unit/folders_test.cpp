// The two data folders: program folder from the program path, the per-user folder under the
// documents folder, and creating it on first write.
#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

#include "platform/system/files.h"
#include "platform/headless/headless_config.h"
#include "platform/text/text.h"
#include "platform/forms/message_box.h"
#include "store/added_idioms.h"
#include "store/folders.h"
#include "store/settings_file.h"

namespace {

// Checks how the folder paths are built as text, then creates the per-user folder on disk below a
// temporary root. The program path is cut at its last separator, slash or backslash, and that
// separator becomes a backslash: "/tmp/pomu/x.scr" would give "/tmp/pomu\".
TEST(Folders, ExeFolderIsTheFolderPartWithOneTrailingBackslash) {
  struct Case {
    const char16_t* exePath;
    const char16_t* folder;
  } cases[] = {
      {u"C:\\WINDOWS\\ぽむらんセーバー.scr", u"C:\\WINDOWS\\"},
      {u"C:\\x.scr", u"C:\\"},
      {u"D:\\My Tools\\saver/ぽむらんセーバー.scr", u"D:\\My Tools\\saver\\"},
      {u"/tmp/pomu/ぽむらんセーバー.scr", u"/tmp/pomu\\"},
      {u"ぽむらんセーバー.scr", u""},  // no folder part: the current folder
  };
  for (const Case& c : cases) EXPECT_EQ(store::ExeFolderFromPath(c.exePath), c.folder);
}

class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::ResetConfig();
    // A writable array, because mkdtemp replaces the X's in place with the unique name.
    char tmpl[] = "/tmp/folders_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    std::system(("rm -rf " + root_).c_str());
    platform::headless::ResetConfig();
  }
  std::string root_;
};

TEST_F(FoldersTest, FoldersFollowTheSystemPaths) {
  auto& config = platform::headless::Config();
  config.executablePath = platform::FromUtf8(root_) + u"\\Program Files\\ぽむらんセーバー.scr";
  config.documentsFolder = platform::FromUtf8(root_) + u"\\山田 太郎\\Documents";
  EXPECT_EQ(store::ComputeExeFolder(), platform::FromUtf8(root_) + u"\\Program Files\\");
  // Unlike the program folder, this path has no trailing backslash, so code that appends a file
  // name must add one.
  EXPECT_EQ(store::ComputeUserDataFolder(),
            platform::FromUtf8(root_) + u"\\山田 太郎\\Documents\\ルルカ工房\\PomuRanScrData");
}

TEST_F(FoldersTest, EnsuringTheUserFolderCreatesEveryMissingLevel) {
  std::u16string folder = platform::FromUtf8(root_) + u"\\My Documents\\ルルカ工房\\PomuRanScrData";
  // With the topmost level missing, all three levels have to be created by the one call below.
  ASSERT_FALSE(platform::DirectoryExists(platform::FromUtf8(root_) + u"\\My Documents"));
  EXPECT_TRUE(store::EnsureUserDataFolder(folder));
  EXPECT_TRUE(platform::DirectoryExists(folder));
  EXPECT_TRUE(store::EnsureUserDataFolder(folder));  // already there
  // A file in the way cannot become the folder.
  std::u16string blocked = platform::FromUtf8(root_) + u"\\file\\PomuRanScrData";
  // The parent's name is taken by a plain file, so no folder can be made beneath it and the call
  // must report failure.
  ASSERT_TRUE(platform::WriteFileBytes(platform::FromUtf8(root_) + u"\\file", "x"));
  EXPECT_FALSE(store::EnsureUserDataFolder(blocked));
}

TEST_F(FoldersTest, WithoutADocumentsFolderTheUserHasNoFilesAnywhere) {
  // A broken profile: the system names no documents folder. Run from a folder of our own,
  // so a file that went to the current folder (or a root) would show.
  platform::headless::Config().documentsFolder.clear();
  ASSERT_EQ(chdir(root_.c_str()), 0);
  EXPECT_EQ(store::ComputeUserDataFolder(), u"");
  const std::u16string none = store::ComputeUserDataFolder();
  EXPECT_EQ(store::UserFilePath(none, u"Settei.ini"), u"");
  EXPECT_FALSE(store::EnsureUserDataFolder(none));

  // The screen reads the defaults; writes fail with the dialog's message, naming the file.
  EXPECT_TRUE(store::ReadScreenSettings(none, u"/exe\\", 0).Sound);
  EXPECT_EQ(CountAddedIdioms(none), 0);
  try {
    store::SettingsFile(none).WriteBool(store::settings::kSound, false);
    ADD_FAILURE() << "no error";
  } catch (const platform::HandlerError& e) {
    EXPECT_EQ(e.message(), u"Settei.ini に書き込めません");
  }
  EXPECT_THROW(store::SettingsFile(none).WriteFontStyle(1), platform::HandlerError);
  EXPECT_FALSE(EnsureAddedIdiomFile(none, u"/exe\\"));
  EXPECT_TRUE(platform::ListDirectory(platform::FromUtf8(root_)).empty()) << "nothing in the current folder";
  ASSERT_EQ(chdir("/"), 0);
}

}  // namespace
