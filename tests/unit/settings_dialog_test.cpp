// The settings dialog on the headless backend: what it shows for each stored state (and
// what loading writes back or opens), each control's handler, the Notepad run, the export
// question and the writes when it closes.
#include <gtest/gtest.h>

#include "store/ini_file.h"

#include "dialog_test_support.h"
#include "dialogs/settings_mode.h"
#include "dialogs/settei_support.h"
#include "store/settings_file.h"

using dialogtest::DialogTest;
using platform::MessageResult;
using platform::ToUtf8;

namespace {

// These texts must equal what the headless recorder logs, the kind of window followed by its
// title. Tests look for them with Called or count them with CallsStartingWith, so a changed dialog
// title has to be changed here too.
const char16_t kPictureDialog[] = u"ShowModal 背景画の選択";
const char16_t kSongChooser[] = u"OpenFileDialog 曲の選択";
const char16_t kFolderChooser[] = u"FolderChooser midiファイルが存在するフォルダかドライブを選んでください。";

// Runs the settings dialog against real files in the test's own folders. A test writes files and
// queues fake answers, calls Open, acts as the user, then checks the controls, the stored values
// and the recorder. Files survive dialogs_.reset(), so one test can load several dialogs in turn.
class SettingsDialogTest : public DialogTest {
 protected:
  // Both dialogs, and the settings dialog shown (its loading runs).
  SettingsDialogs& Open() {
    // make_unique builds the new pair before the assignment destroys the old one, so tests that
    // open twice call dialogs_.reset() first and never have two pairs alive.
    dialogs_ = std::make_unique<SettingsDialogs>();
    // Loading can itself open a chooser or the picture list, so stored files and queued answers
    // must be in place before Open is called.
    dialogs_->Settei.Form.Show();
    return *dialogs_;
  }
  // Usable only between Open and dialogs_.reset(); outside that span dialogs_ is null.
  TSetteiForm& S() { return dialogs_->Settei; }
  // A folder tree for the random-music choice.
  std::u16string MusicFolder(const std::u16string& relativeSong) {
    // The result is the top folder, not the one holding the song: "a\b\song.mid" makes
    // root_\music\a\b\song.mid and returns root_\music. The search therefore has to go down to
    // find it.
    std::u16string folder = root_ + u"\\music";
    MakeFile(folder + u"\\" + relativeSong);
    return folder;
  }

  std::unique_ptr<SettingsDialogs> dialogs_;
};

TEST(PathDisplay, ShortensLongPathsByCharacters) {
  // The prefix has 6 characters, and 6 + 29 = 35 is the longest path shown whole. A limit counted
  // in bytes would already cut it.
  const std::u16string p35 = u"C:\\音楽\\" + std::u16string(29, u'あ');  // 35 characters, 70+ bytes
  ASSERT_EQ(p35.size(), 35u);
  EXPECT_EQ(PathDisplay(u"指定曲: ", p35), u"指定曲: " + p35);
  // 10 + 6 + 20 = 36 characters, one over the limit. The first 10 and the last 20 stay and "..."
  // replaces the six x's between them, which leaves 33 characters.
  const std::u16string p36 = u"0123456789" + std::u16string(6, u'x') + u"abcdefghijklmnopqrst";
  ASSERT_EQ(p36.size(), 36u);
  EXPECT_EQ(PathDisplay(u"指定曲: ", p36), u"指定曲: 0123456789...abcdefghijklmnopqrst");
  // An empty path still leaves the prefix with its trailing blank.
  EXPECT_EQ(PathDisplay(u"指定フォルダ: ", u""), u"指定フォルダ: ");
}

// The baseline for the other tests: loading only makes handlers write where a stored value differs
// from these states.
TEST_F(SettingsDialogTest, WithoutSettingsFileShowsTheDesignStateAndWritesNothing) {
  Open();
  EXPECT_FALSE(S().CheckBoxImiHyoji->Checked());
  EXPECT_TRUE(S().CheckBoxSound->Checked());
  EXPECT_FALSE(S().CheckBoxNoHaikei->Checked());
  EXPECT_FALSE(S().CheckBoxHaikei->Checked());
  EXPECT_TRUE(S().CheckBoxHaikei->Enabled());
  EXPECT_FALSE(S().BtnHaikei->Enabled());
  EXPECT_FALSE(S().BtnSingle->Enabled());
  EXPECT_FALSE(S().BtnRandom->Enabled());
  // Item 2 is the choice with neither a single song nor a random folder, so both music buttons are
  // disabled.
  EXPECT_EQ(S().RadioGroupBGM->ItemIndex(), 2);
  // This caption and the next two have no trailing blank, unlike those built from stored values,
  // so they show that loading left the labels alone.
  EXPECT_EQ(S().LblMusicName->Caption(), u"指定曲:");
  EXPECT_EQ(S().LblRandomFolda->Caption(), u"指定フォルダ:");
  EXPECT_EQ(S().LblFontName->Caption(), u"設定書体: ＭＳ Ｐ明朝");
  // Enabled although no idiom has been added. PriorityAndExportBoxesFollowTheAddedIdioms shows the
  // other outcome, where a settings file exists and the box is disabled.
  EXPECT_TRUE(S().CheckBoxYusen->Enabled());
  EXPECT_FALSE(S().CheckBoxYusen->Checked());
  EXPECT_FALSE(S().CheckBoxMarupoko->Enabled());
  EXPECT_FALSE(S().LblKakunin->Visible());
  EXPECT_EQ(S().TrackBar1->Position(), 5);
  EXPECT_EQ(dialogs_->PictureSelect.ListBox1->Count(), 0);
  EXPECT_FALSE(platform::FileExists(SetteiPath()));
  EXPECT_FALSE(platform::DirectoryExists(userData_));
  EXPECT_TRUE(Recorded().calls.empty()) << "no dialog, chooser or program was opened";
}

TEST_F(SettingsDialogTest, ExportBoxIsEnabledOnlyWithTheWholeSibling) {
  // Only half of the sibling: its program file alone must not enable the export box.
  MakeFile(exeFolder_ + u"まるぽこセーバー.scr");
  Open();
  EXPECT_FALSE(S().CheckBoxMarupoko->Enabled()) << "program file without data folder";
  dialogs_.reset();
  InstallSibling();
  Open();
  // Neither a settings file nor an added idiom exists here, so the sibling alone decides.
  EXPECT_TRUE(S().CheckBoxMarupoko->Enabled());
}

TEST_F(SettingsDialogTest, LoadingRewritesOnlyValuesThatDifferFromTheDesignState) {
  // Booleans read as numbers: "2" is true and differs from the design state, so its
  // handler writes it back as "1"; "-1" for Sound is true, its design state: untouched.
  WriteIni(u"[Settei]\r\nImiHyoji=2\r\nSound=-1\r\nBallSpeed=8\r\n");
  Open();
  EXPECT_TRUE(S().CheckBoxImiHyoji->Checked());
  EXPECT_TRUE(S().CheckBoxSound->Checked());
  EXPECT_EQ(Ini(u"Settei", u"ImiHyoji"), u"1");
  // The raw text is compared: a rewrite would have turned "-1" into "1".
  EXPECT_EQ(Ini(u"Settei", u"Sound"), u"-1");
  EXPECT_EQ(S().TrackBar1->Position(), 8);

  dialogs_.reset();
  // Sound is ticked by design, so a stored 0 changes the box and its handler runs. ImiHyoji has no
  // key, its box does not change, and no key appears.
  WriteIni(u"[Settei]\r\nSound=0\r\n");
  Open();
  EXPECT_FALSE(S().CheckBoxSound->Checked());
  EXPECT_EQ(Ini(u"Settei", u"Sound"), u"0");
  EXPECT_EQ(Ini(u"Settei", u"ImiHyoji"), std::nullopt);
}

TEST_F(SettingsDialogTest, StoredNoShowAndAddGiveACheckedButDisabledBox) {
  // Picture keys are numbered from 2, so Count=2 covers the keys 2 and 3.
  WriteIni(u"[Picture]\r\nNoShow=1\r\nAdd=1\r\nCount=2\r\n2=C:\\a.jpg\r\n3=C:\\b.bmp\r\n");
  Open();
  EXPECT_TRUE(S().CheckBoxNoHaikei->Checked());
  EXPECT_TRUE(S().CheckBoxHaikei->Checked());
  EXPECT_FALSE(S().CheckBoxHaikei->Enabled());
  // The button is usable while its box is not. NoShow disables both, and the stored Add then
  // enables the button alone.
  EXPECT_TRUE(S().BtnHaikei->Enabled());
  EXPECT_FALSE(Called(kPictureDialog)) << "pictures are stored";
  EXPECT_EQ(dialogs_->PictureSelect.ListBox1->Items(), (std::vector<std::u16string>{u"C:\\a.jpg", u"C:\\b.bmp"}));
}

TEST_F(SettingsDialogTest, StoredAddWithoutPicturesOpensThePictureListWhileLoading) {
  WriteIni(u"[Picture]\r\nAdd=1\r\n[Settei]\r\nImiHyoji=1\r\n");
  // Starts as true so that the check below also fails if the queued action never runs.
  bool loadedBeforeModal = true;
  Fakes().modalActions.push_back([&](platform::DialogForm&) {
    // Loading stops at the picture list: the later steps have not run yet.
    loadedBeforeModal = S().CheckBoxImiHyoji->Checked();
  });
  // The picture list opens and closes inside this call, and the queued action runs while it is up.
  Open();
  EXPECT_TRUE(Called(kPictureDialog));
  EXPECT_FALSE(loadedBeforeModal);
  EXPECT_TRUE(S().CheckBoxImiHyoji->Checked()) << "loading goes on after the dialog";
  EXPECT_EQ(Ini(u"Picture", u"Count"), u"0") << "the picture list saves when it closes";
}

TEST_F(SettingsDialogTest, CountBeyondTheStoredKeysGivesEmptyEntries) {
  WriteIni(u"[Picture]\r\nCount=3\r\n3=C:\\b.bmp\r\n");
  Open();
  // Count=3 asks for the keys 2, 3 and 4. Only 3 is stored, so the first and last entries are
  // empty but keep their places.
  EXPECT_EQ(dialogs_->PictureSelect.ListBox1->Items(), (std::vector<std::u16string>{u"", u"C:\\b.bmp", u""}));
}

// Selecting the stored item runs the group's handler, which stores both flags. A missing flag
// therefore appears as 0, and when both are set Random wins and Single drops to 0.
TEST_F(SettingsDialogTest, StoredMusicChoiceSelectsItsItemAndRewritesThePair) {
  struct Case {
    const char16_t* ini;
    int item;
    bool single, random;
    const char16_t* storedSingle;
    const char16_t* storedRandom;
  } cases[] = {
      {u"[BGM]\r\nSingle=1\r\nName=C:\\a.mid\r\n", 0, true, false, u"1", u"0"},
      {u"[BGM]\r\nRandom=1\r\nFolda=C:\\songs\r\n", 1, false, true, u"0", u"1"},
      {u"[BGM]\r\nSingle=1\r\nRandom=1\r\nName=C:\\a.mid\r\nFolda=C:\\songs\r\n", 1, false, true, u"0", u"1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.ini));
    dialogs_.reset();
    WriteIni(c.ini);
    Open();
    EXPECT_EQ(S().RadioGroupBGM->ItemIndex(), c.item);
    EXPECT_EQ(S().BtnSingle->Enabled(), c.single);
    EXPECT_EQ(S().BtnRandom->Enabled(), c.random);
    EXPECT_EQ(Ini(u"BGM", u"Single"), c.storedSingle);
    EXPECT_EQ(Ini(u"BGM", u"Random"), c.storedRandom);
    // Each case stores the path its choice needs, so nothing has to be asked.
    EXPECT_EQ(CallsStartingWith(u"OpenFileDialog") + CallsStartingWith(u"FolderChooser"), 0);
  }
}

TEST_F(SettingsDialogTest, StoredChoiceWithoutItsPathOpensTheChooserWhileLoading) {
  WriteIni(u"[BGM]\r\nSingle=1\r\n");
  Open();  // the song chooser is cancelled
  EXPECT_TRUE(Called(kSongChooser));
  EXPECT_EQ(S().RadioGroupBGM->ItemIndex(), 0);
  // Single=1 was in the file from the start, so the missing Random key is what tells that the pair
  // was not stored.
  EXPECT_EQ(Ini(u"BGM", u"Random"), std::nullopt) << "a cancelled chooser writes nothing";

  dialogs_.reset();
  const std::u16string folder = MusicFolder(u"a\\b\\song.mid");
  WriteIni(u"[BGM]\r\nRandom=1\r\n");
  // Queued before Open because the chooser appears during loading; without an answer it would
  // count as cancelled.
  Fakes().folderAnswers.push_back(folder);
  Open();
  EXPECT_TRUE(Called(kFolderChooser));
  // The song lies two levels further down, yet the folder stored is the one the user picked.
  EXPECT_EQ(Ini(u"BGM", u"Folda"), folder);
  EXPECT_FALSE(S().LblKakunin->Visible());
}

TEST_F(SettingsDialogTest, LongStoredPathsAreShortenedInTheLabels) {
  // Neither Single nor Random is set, yet both labels show their stored paths.
  WriteIni(u"[BGM]\r\nName=C:\\Music\\my favourite songs\\song.mid\r\nFolda=D:\\\r\n");
  Open();
  // The path has 36 characters, one too many: "C:\Music\m" and "urite songs\song.mid" remain, and
  // the six characters "y favo" give way to the dots.
  EXPECT_EQ(S().LblMusicName->Caption(), u"指定曲: C:\\Music\\m...urite songs\\song.mid");
  EXPECT_EQ(S().LblRandomFolda->Caption(), u"指定フォルダ: D:\\");
}

// record.dat holds the style as one byte of flags, with 1 for bold and 6 for italic plus
// underline. A missing file means bold and an empty one means no style. If the name does not match
// exactly, even in case, the default font is shown in bold whatever the byte says, as the last
// case with 2 proves.
TEST_F(SettingsDialogTest, StoredFontIsShownOnlyWhenInstalledUnderExactlyThatName) {
  struct Case {
    const char16_t* name;
    const char* recordDat;  // nullptr: no file
    const char16_t* caption;
    const char16_t* labelFont;
    uint8_t labelStyle;
  } cases[] = {
      {u"Tahoma", "\x06", u"設定書体: Tahoma ", u"Tahoma", platform::kItalic | platform::kUnderline},
      {u"Tahoma", nullptr, u"設定書体: Tahoma ", u"Tahoma", platform::kBold},
      {u"Tahoma", "", u"設定書体: Tahoma ", u"Tahoma", 0},
      {u"tahoma", "\x01", u"設定書体: ＭＳ Ｐ明朝", u"ＭＳ Ｐ明朝", platform::kBold},
      {u"No Such Font", "\x02", u"設定書体: ＭＳ Ｐ明朝", u"ＭＳ Ｐ明朝", platform::kBold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    dialogs_.reset();
    // Without this the case that has no record.dat would read the byte left by the case before it.
    platform::DeleteFileAt(userData_ + u"\\record.dat");
    WriteIni(u"[Font]\r\nName=" + std::u16string(c.name) + u"\r\n");
    // An empty string still creates the file, which is a different case from nullptr.
    if (c.recordDat) MakeFile(userData_ + u"\\record.dat", c.recordDat);
    Open();
    EXPECT_EQ(S().LblFontName->Caption(), c.caption);
    EXPECT_EQ(S().LblFontName->GetFont().name, c.labelFont);
    EXPECT_EQ(S().LblFontName->GetFont().style, c.labelStyle);
    EXPECT_EQ(Ini(u"Font", u"Name"), c.name) << "the stored name is never rewritten";
  }
}

TEST_F(SettingsDialogTest, PriorityAndExportBoxesFollowTheAddedIdioms) {
  InstallSibling();
  // Both options are stored as true, so only the missing idioms can keep the boxes off.
  WriteIni(u"[TuikaJukugo]\r\nYusen=1\r\nMarupoko=1\r\n");
  Open();  // no added-idiom file
  EXPECT_FALSE(S().CheckBoxYusen->Enabled());
  EXPECT_FALSE(S().CheckBoxYusen->Checked());
  EXPECT_FALSE(S().CheckBoxMarupoko->Enabled());

  dialogs_.reset();
  // The settings file is not written again. The boxes can only come up ticked now if the first
  // dialog left both stored values at 1.
  WriteAddedIdioms(1);
  Open();
  EXPECT_TRUE(S().CheckBoxYusen->Checked()) << "its click handler keeps it: there is an idiom";
  EXPECT_TRUE(S().CheckBoxMarupoko->Enabled());
  EXPECT_TRUE(S().CheckBoxMarupoko->Checked());
}

TEST_F(SettingsDialogTest, SimpleOptionsAreWrittenAtOnceCreatingBothFolderLevels) {
  Open();
  // Nothing exists on disk yet, so this first write has to create the user's data folder and the
  // folder above it.
  S().CheckBoxImiHyoji->UserClick();
  EXPECT_EQ(Ini(u"Settei", u"ImiHyoji"), u"1");
  // The box starts ticked, so the first click stores 0.
  S().CheckBoxSound->UserClick();
  EXPECT_EQ(Ini(u"Settei", u"Sound"), u"0");
  S().CheckBoxImiHyoji->UserClick();
  EXPECT_EQ(Ini(u"Settei", u"ImiHyoji"), u"0");

  S().CheckBoxNoHaikei->UserClick();
  EXPECT_FALSE(S().CheckBoxHaikei->Enabled());
  EXPECT_FALSE(S().BtnHaikei->Enabled());
  EXPECT_EQ(Ini(u"Picture", u"NoShow"), std::nullopt) << "written only at close";
  // Unticking enables the picture button even though the extra-pictures box is not ticked, so the
  // button does not return to its state at opening.
  S().CheckBoxNoHaikei->UserClick();
  EXPECT_TRUE(S().CheckBoxHaikei->Enabled());
  EXPECT_TRUE(S().BtnHaikei->Enabled()) << "NoHaikei enables both";
}

TEST_F(SettingsDialogTest, ExtraPicturesBoxOpensTheListOnlyWhileNoneIsStored) {
  Open();
  // The action must be queued before the click, because the list opens and closes within it. It
  // plays the user browsing for one picture.
  Fakes().modalActions.push_back([&](platform::DialogForm&) {
    Fakes().pictureAnswers.push_back(std::vector<std::u16string>{u"C:\\p.jpg"});
    dialogs_->PictureSelect.BtnSansho->UserClick();
  });
  S().CheckBoxHaikei->UserClick();
  EXPECT_EQ(Ini(u"Picture", u"Add"), u"1");
  EXPECT_TRUE(S().BtnHaikei->Enabled());
  EXPECT_EQ(CallsStartingWith(kPictureDialog), 1);
  // The list stored its picture on closing, which is why ticking the box again further down finds
  // one and opens nothing.
  EXPECT_EQ(Ini(u"Picture", u"Count"), u"1");

  // Unticking changes only Add and the button; the stored picture stays.
  S().CheckBoxHaikei->UserClick();
  EXPECT_EQ(Ini(u"Picture", u"Add"), u"0");
  EXPECT_FALSE(S().BtnHaikei->Enabled());
  S().CheckBoxHaikei->UserClick();
  EXPECT_EQ(CallsStartingWith(kPictureDialog), 1) << "a picture is stored now";
  // The button opens the list even when pictures are stored, unlike the box.
  S().BtnHaikei->UserClick();
  EXPECT_EQ(CallsStartingWith(kPictureDialog), 2);
}

TEST_F(SettingsDialogTest, SongChoice) {
  Open();
  // Item 0 without a stored song: the chooser opens; cancelling keeps the item selected.
  S().RadioGroupBGM->UserSelect(0);
  EXPECT_EQ(S().RadioGroupBGM->ItemIndex(), 0);
  EXPECT_TRUE(S().BtnSingle->Enabled());
  EXPECT_FALSE(S().BtnRandom->Enabled());
  // Cancelling leaves the item selected on screen but stores no flag; the pair is written only
  // once there is a song.
  EXPECT_EQ(Ini(u"BGM", u"Single"), std::nullopt);
  EXPECT_TRUE(platform::DirectoryExists(userData_)) << "the folder is ensured first";

  Fakes().openFileAnswers.push_back(u"C:\\songs\\a.mid");
  S().BtnSingle->UserClick();
  EXPECT_EQ(Ini(u"BGM", u"Name"), u"C:\\songs\\a.mid");
  EXPECT_EQ(Ini(u"BGM", u"Single"), u"1");
  EXPECT_EQ(Ini(u"BGM", u"Random"), u"0");
  EXPECT_EQ(S().LblMusicName->Caption(), u"指定曲: C:\\songs\\a.mid");

  // Leaving item 0 clears the Single flag but keeps Name, which is what lets the return to item 0
  // skip the chooser.
  S().RadioGroupBGM->UserSelect(2);
  EXPECT_EQ(Ini(u"BGM", u"Single"), u"0");
  EXPECT_FALSE(S().BtnSingle->Enabled());
  // Back to item 0: the stored song is reused without asking.
  S().RadioGroupBGM->UserSelect(0);
  // The two openings are the cancelled one and the one from the button.
  EXPECT_EQ(CallsStartingWith(kSongChooser), 2);
  EXPECT_EQ(Ini(u"BGM", u"Single"), u"1");
}

TEST_F(SettingsDialogTest, ASongPathTheCodePageCannotSpellIsRefusedWithTheWriteError) {
  Open();
  // No answer is queued yet, so this chooser is cancelled and only the button click below stores
  // the song.
  S().RadioGroupBGM->UserSelect(0);
  Fakes().openFileAnswers.push_back(u"C:\\songs\\a.mid");
  S().BtnSingle->UserClick();
  // Emptied so that the comparison below sees the boxes from the refused path only.
  Recorded().errorBoxes.clear();

  // "é" has no code in code page 932: stored, it would read back as another path.
  Fakes().openFileAnswers.push_back(u"C:\\songs\\Beyoncé.mid");
  S().BtnSingle->UserClick();
  EXPECT_EQ(Recorded().errorBoxes, std::vector<std::u16string>{SetteiPath() + u" に書き込めません"});
  EXPECT_EQ(Ini(u"BGM", u"Name"), u"C:\\songs\\a.mid") << "the stored song stays";
}

TEST_F(SettingsDialogTest, ASettingsFileTooLargeToReadIsNamedOnceAndLeftAsItIs) {
  std::string huge = "[Settei]\r\nSound=0\r\n";
  // One byte over the limit. The blanks keep the text readable as settings, so only the size can
  // be the reason Sound=0 is ignored.
  huge.resize(store::IniFile::kMaxFileBytes + 1, ' ');
  ASSERT_TRUE(platform::CreateDirectories(userData_));
  ASSERT_TRUE(platform::WriteFileBytes(SetteiPath(), huge));
  Open();
  // Loading asks for many values, but the unreadable file is reported a single time.
  ASSERT_EQ(Recorded().messageBoxes.size(), 1u);
  EXPECT_EQ(Recorded().messageBoxes[0].find(u"次のファイルを読み込めません"), 0u);
  EXPECT_NE(Recorded().messageBoxes[0].find(u"\r" + SetteiPath() + u"\r"), std::u16string::npos);
  EXPECT_TRUE(S().CheckBoxSound->Checked()) << "the default, not the file's Sound=0";
  std::string after;
  // The limit of 8 MiB given here has to exceed the size of the file, or the read would fail.
  ASSERT_TRUE(platform::ReadFileBytes(SetteiPath(), after, 8u << 20));
  // EXPECT_TRUE on the comparison keeps a failure from printing the whole contents, as EXPECT_EQ
  // would.
  EXPECT_TRUE(after == huge);
}

TEST_F(SettingsDialogTest, RandomFolderMustHoldALowerCaseMidSomewhereBelow) {
  const std::u16string upper = root_ + u"\\upper";
  // Neither file counts as a song: the ending is matched in lower case only, and ".mid" has to end
  // the name.
  MakeFile(upper + u"\\SONG.MID");
  MakeFile(upper + u"\\song.mid.bak");
  const std::u16string deep = MusicFolder(u"x\\y\\z\\song.mid");
  Open();

  Fakes().folderAnswers.push_back(upper);
  S().RadioGroupBGM->UserSelect(1);
  ASSERT_EQ(Recorded().messageBoxes.size(), 1u);
  EXPECT_EQ(Recorded().messageBoxes[0],
            u"選択したフォルダには\rmidiファイルがありません。\r「ランダムBGMの設定」ボタンを押して\r他のフォルダを選んでください。");
  // A refused folder is treated like a cancelled chooser: no flag is stored, but the item and its
  // button stay active so that the user can try again.
  EXPECT_EQ(Ini(u"BGM", u"Random"), std::nullopt);
  EXPECT_EQ(S().RadioGroupBGM->ItemIndex(), 1);
  EXPECT_TRUE(S().BtnRandom->Enabled());
  EXPECT_FALSE(S().LblKakunin->Visible());

  Fakes().folderAnswers.push_back(upper);
  S().BtnRandom->UserClick();
  // Refused from the button, the message leaves out the line that tells the user to press that
  // button.
  EXPECT_EQ(Recorded().messageBoxes.back(), u"選択したフォルダには\rmidiファイルがありません。\r他のフォルダを選んでください。");

  bool kakuninWhileChoosing = false;
  // The label is visible only while the choice is under way, so it has to be sampled from inside
  // the chooser.
  Fakes().whileCommonDialogOpen = [&] { kakuninWhileChoosing = S().LblKakunin->Visible(); };
  Fakes().folderAnswers.push_back(deep);
  S().BtnRandom->UserClick();
  EXPECT_TRUE(kakuninWhileChoosing);
  EXPECT_FALSE(S().LblKakunin->Visible());
  EXPECT_EQ(Ini(u"BGM", u"Folda"), deep) << "the chosen folder, not the sub-folder";
  EXPECT_EQ(Ini(u"BGM", u"Single"), u"0");
  EXPECT_EQ(Ini(u"BGM", u"Random"), u"1");
  EXPECT_EQ(S().LblRandomFolda->Caption(), PathDisplay(u"指定フォルダ: ", deep));
  // One opening from the radio group and two from the button.
  EXPECT_EQ(CallsStartingWith(kFolderChooser), 3);

  // With a stored folder item 1 reuses it; only the button asks again.
  S().RadioGroupBGM->UserSelect(2);
  S().RadioGroupBGM->UserSelect(1);
  EXPECT_EQ(CallsStartingWith(kFolderChooser), 3);
  EXPECT_EQ(Ini(u"BGM", u"Random"), u"1");
}

TEST_F(SettingsDialogTest, FontChoiceStoresNameAndStyleOnly) {
  Open();
  // Size and colour differ from the label's own so that the checks below can tell that neither is
  // taken over.
  platform::Font chosen{u"Tahoma", 27, platform::kBold, platform::Rgb(255, 0, 0)};  // 20 points
  Fakes().fontAnswers.push_back(chosen);
  S().BtnFont->UserClick();
  EXPECT_EQ(Ini(u"Font", u"Name"), u"Tahoma");
  std::string style;
  ASSERT_TRUE(platform::ReadFileBytes(userData_ + u"\\record.dat", style));
  // The file holds exactly one byte, the style flags.
  EXPECT_EQ(style, std::string("\x01", 1));
  EXPECT_EQ(S().LblFontName->Caption(), u"設定書体: Tahoma ");
  EXPECT_EQ(S().LblFontName->GetFont().height, 16) << "the label keeps its size";

  S().BtnFont->UserClick();  // cancelled
  ASSERT_EQ(Fakes().fontDialogInitialFonts.size(), 2u);
  // With nothing chosen yet, the font dialog starts from its own default, not from the font the
  // label shows.
  EXPECT_EQ(Fakes().fontDialogInitialFonts[0].name, u"ＭＳ Ｐゴシック");
  EXPECT_EQ(Fakes().fontDialogInitialFonts[0].height, 13);
  // Size and colour come back too, although only name and style were stored: the dialog object
  // remembers the whole font while it lives.
  EXPECT_EQ(Fakes().fontDialogInitialFonts[1], chosen) << "reopens with the last choice";
  EXPECT_EQ(Ini(u"Font", u"Name"), u"Tahoma");
}

TEST_F(SettingsDialogTest, HelpAndWebPageReportShellFailures) {
  Open();
  const std::u16string readMe = exeFolder_ + u"PomuranScrData\\ReadMe.txt";
  S().BtnHelp->UserClick();
  EXPECT_TRUE(Called(u"OpenInEditor " + readMe));
  EXPECT_TRUE(Recorded().messageBoxes.empty());
  Fakes().failingShellTargets.push_back(readMe);
  S().BtnHelp->UserClick();
  EXPECT_EQ(Recorded().messageBoxes, std::vector<std::u16string>{u"ヘルプの表示に失敗しました。"});

  const std::string page = POMU_WEB_PAGE;
  // Widens one char at a time, which gives the right text only for an ASCII address.
  const std::u16string address(page.begin(), page.end());
  EXPECT_EQ(S().LblURL->Caption(), address + u" ");
  const platform::Rect url = S().LblURL->Bounds();
  // The click goes to the form at a point 5 pixels inside the label, so it also covers finding the
  // control under the mouse.
  S().Form.UserClick(url.left + 5, url.top + 5);
  EXPECT_TRUE(Called(u"OpenUrl " + address));
  Fakes().failingShellTargets.push_back(address);
  S().Form.UserClick(url.left + 5, url.top + 5);
  EXPECT_EQ(Recorded().messageBoxes.back(), u"作者サイトへの接続に失敗しました。");

  // Hovering turns the address purple. It goes back to green only when the mouse reaches the bare
  // surface of the form, not when it passes over another label.
  S().Form.UserMouseMove(url.left + 5, url.top + 5);
  EXPECT_EQ(S().LblURL->GetFont().color, platform::Rgb(128, 0, 128));
  const platform::Rect label1 = S().Label1->Bounds();
  S().Form.UserMouseMove(label1.left + 2, label1.top + 2);
  EXPECT_EQ(S().LblURL->GetFont().color, platform::Rgb(128, 0, 128)) << "another label is not the surface";
  S().Form.UserMouseMove(490, 5);
  EXPECT_EQ(S().LblURL->GetFont().color, platform::Rgb(0, 128, 0));
}

TEST_F(SettingsDialogTest, NotepadEditsTheCopiedTemplateWhileTheCloseCommandIsGreyed) {
  InstallSibling();
  MakeFile(exeFolder_ + u"PomuranScrData\\追加問題.txt", platform::ToAnsi(u"テンプレート\r\n"));
  Open();
  EXPECT_TRUE(S().CheckBoxMarupoko->Enabled());
  bool greyedWhileRunning = false, closedWhileRunning = false;
  // Runs while the click handler is still waiting for the editor, the only time at which the
  // greyed close command can be seen.
  Fakes().whileProcessRuns = [&] {
    greyedWhileRunning = !S().Form.CloseCommandEnabled();
    S().Form.UserClose();  // the close box does nothing now
    closedWhileRunning = S().Form.Closed();
  };
  S().BtnTuika->UserClick();
  const std::u16string file = userData_ + u"\\追加問題.txt";
  // Program and file are quoted separately, so blanks in either path do not split the command
  // line.
  EXPECT_TRUE(Called(u"StartProcess \"" + root_ + u"\\windows\\notepad.exe\" \"" + file + u"\""));
  std::string copied;
  ASSERT_TRUE(platform::ReadFileBytes(file, copied));
  EXPECT_EQ(copied, platform::ToAnsi(u"テンプレート\r\n"));
  EXPECT_TRUE(greyedWhileRunning);
  EXPECT_FALSE(closedWhileRunning);
  EXPECT_TRUE(S().Form.CloseCommandEnabled());
  // The template has no valid idiom: both boxes are cleared and disabled.
  EXPECT_FALSE(S().CheckBoxYusen->Enabled());
  EXPECT_FALSE(S().CheckBoxMarupoko->Enabled());

  // The user adds idioms in Notepad: the priority box is usable again, and so is the
  // export box since the sibling is there; the existing file is not replaced.
  Fakes().whileProcessRuns = [&] { WriteAddedIdioms(2); };
  // The handler checks the idiom file again once the editor has ended, which is how the two idioms
  // written meanwhile reach the boxes.
  S().BtnTuika->UserClick();
  EXPECT_TRUE(S().CheckBoxYusen->Enabled());
  EXPECT_TRUE(S().CheckBoxMarupoko->Enabled());
  // The box becomes usable again but is not ticked on the user's behalf.
  EXPECT_FALSE(S().CheckBoxMarupoko->Checked());
}

TEST_F(SettingsDialogTest, AnEditorThatRunsOnAfterItsLauncherIsFollowedThroughItsSaves) {
  // A desktop's launcher hands the file to its editor and ends at once; the user saves later.
  Fakes().watchesFiles = true;
  Open();
  const std::u16string file = userData_ + u"\\追加問題.txt";
  S().BtnTuika->UserClick();
  EXPECT_FALSE(S().CheckBoxYusen->Enabled()) << "nothing added yet";
  WriteAddedIdioms(2);
  // FileChanged returns how many watches were told. A second watch from the next click would make
  // the later call return 2.
  EXPECT_EQ(platform::headless::FileChanged(file), 1);
  EXPECT_TRUE(S().CheckBoxYusen->Enabled());
  // Opening the editor again keeps the one watch; emptying the file is followed too.
  S().BtnTuika->UserClick();
  MakeFile(file, "");
  EXPECT_EQ(platform::headless::FileChanged(file), 1);
  EXPECT_FALSE(S().CheckBoxYusen->Enabled());
  // The launcher has ended, so the dialog can be closed while the file is still being watched.
  EXPECT_TRUE(S().Form.CloseCommandEnabled());
}

TEST_F(SettingsDialogTest, NotepadThatCannotStartIsReported) {
  WriteAddedIdioms(1);
  Open();
  // No process ever runs, so the handler has to give back the close command and refresh the boxes
  // on this path as well.
  Fakes().processStarts = false;
  S().BtnTuika->UserClick();
  EXPECT_EQ(Recorded().messageBoxes, std::vector<std::u16string>{u"追加問題.txt を開けませんでした。"});
  EXPECT_TRUE(S().Form.CloseCommandEnabled());
  EXPECT_TRUE(S().CheckBoxYusen->Enabled());
  EXPECT_FALSE(S().CheckBoxMarupoko->Enabled()) << "no sibling";
}

TEST_F(SettingsDialogTest, PriorityBoxUnticksItselfWithoutIdioms) {
  Open();
  // The click ticks the box, then its handler finds no valid idiom and unticks it without a
  // message.
  S().CheckBoxYusen->UserClick();
  EXPECT_FALSE(S().CheckBoxYusen->Checked());
  EXPECT_TRUE(Recorded().messageBoxes.empty());
  // Written while the dialog is open: the handler reads the idiom file at each click and does not
  // rely on what loading found.
  WriteAddedIdioms(1);
  S().CheckBoxYusen->UserClick();
  EXPECT_TRUE(S().CheckBoxYusen->Checked());
}

TEST_F(SettingsDialogTest, ClosingWritesTheCloseTimeOptions) {
  WriteIni(u"[Picture]\r\nAdd=1\r\nCount=1\r\n2=C:\\p.jpg\r\n");
  WriteAddedIdioms(1);
  Open();
  // These three changes are stored only by the close below, unlike the simple options that are
  // written at once.
  S().CheckBoxNoHaikei->UserClick();
  S().CheckBoxYusen->UserClick();
  S().TrackBar1->UserSetPosition(2);
  S().Form.UserClose();
  EXPECT_TRUE(S().Form.Closed());
  EXPECT_EQ(Ini(u"Picture", u"NoShow"), u"1");
  EXPECT_EQ(Ini(u"Picture", u"Add"), u"1") << "the list is not empty";
  EXPECT_EQ(Ini(u"TuikaJukugo", u"Yusen"), u"1");
  EXPECT_EQ(Ini(u"Settei", u"BallSpeed"), u"2");
  // The export box is disabled without the sibling, and closing still stores a 0 for it.
  EXPECT_EQ(Ini(u"TuikaJukugo", u"Marupoko"), u"0");
  EXPECT_EQ(CallsStartingWith(u"ShowModal"), 0);
  EXPECT_TRUE(Recorded().messageBoxes.empty()) << "no sibling: no export question";
}

TEST_F(SettingsDialogTest, ClosingWithAnEmptyListClearsTheExtraPictures) {
  WriteIni(u"[Picture]\r\nAdd=1\r\nCount=1\r\n2=C:\\p.jpg\r\n");
  Open();
  // Deletes the only entry while the list is open, so Add=1 no longer has a picture behind it.
  Fakes().modalActions.push_back([&](platform::DialogForm&) {
    dialogs_->PictureSelect.ListBox1->UserSelect(0);
    dialogs_->PictureSelect.BtnDel->UserClick();
  });
  S().BtnHaikei->UserClick();
  // The list saves its count when it closes; the box, its button and Add are settled when the
  // settings dialog closes.
  EXPECT_EQ(Ini(u"Picture", u"Count"), u"0");
  S().Form.UserClose();
  EXPECT_FALSE(S().CheckBoxHaikei->Checked());
  EXPECT_FALSE(S().BtnHaikei->Enabled());
  EXPECT_EQ(Ini(u"Picture", u"Add"), u"0");
}

TEST_F(SettingsDialogTest, ClosingWithoutAnAddKeyDoesNotCreateIt) {
  Open();
  S().Form.UserClose();
  // The extra-pictures box is already unticked, so there is nothing to clear, while the other
  // options are stored with their defaults.
  EXPECT_EQ(Ini(u"Picture", u"Add"), std::nullopt);
  EXPECT_EQ(Ini(u"Picture", u"NoShow"), u"0");
  EXPECT_EQ(Ini(u"Settei", u"BallSpeed"), u"5");
  EXPECT_EQ(Ini(u"TuikaJukugo", u"Yusen"), u"0");
}

TEST_F(SettingsDialogTest, ExportQuestionAtClose) {
  struct Case {
    MessageResult answer;
    bool exported;
    const char16_t* marupoko;
  } cases[] = {{MessageResult::Yes, true, u"1"}, {MessageResult::No, false, u"0"}};
  InstallSibling();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exported ? "yes" : "no");
    dialogs_.reset();
    // Removes the export of the "yes" case, which would otherwise make the "no" case look as if it
    // had exported.
    platform::DeleteFileAt(exeFolder_ + u"MarupokoData\\jukugo.txt");
    Recorded().messageBoxes.clear();
    WriteIni(u"[TuikaJukugo]\r\nMarupoko=1\r\n");
    WriteAddedIdioms(2);
    Open();
    ASSERT_TRUE(S().CheckBoxMarupoko->Checked());
    // The answer has to be waiting before the close, since the question is asked inside it.
    Recorded().queuedAnswers.push_back(c.answer);
    S().Form.UserClose();
    EXPECT_TRUE(S().Form.Closed()) << "the question never keeps the dialog open";
    ASSERT_EQ(Recorded().messageBoxes.size(), 1u);
    EXPECT_EQ(Recorded().messageBoxes[0],
              u"「まるぽこセーバー」へも四文字言葉を追加しますか？\r「まるぽこセーバー」へ以前に追加された言葉は破棄されます。");
    std::string exported;
    // The read fails when the file is missing, so its result tells whether an export took place.
    EXPECT_EQ(platform::ReadFileBytes(exeFolder_ + u"MarupokoData\\jukugo.txt", exported), c.exported);
    if (c.exported) {
      // Four characters of the first idiom and the carriage return that ends its line.
      EXPECT_EQ(platform::FromAnsi(exported).substr(0, 5), u"一石二鳥\r");
    }
    EXPECT_EQ(Ini(u"TuikaJukugo", u"Marupoko"), c.marupoko);
  }
}

TEST_F(SettingsDialogTest, ExportBoxWithoutValidIdiomsAtCloseStoresFalseAndAsksNothing) {
  InstallSibling();
  WriteIni(u"[TuikaJukugo]\r\nMarupoko=1\r\nYusen=1\r\n");
  WriteAddedIdioms(1);
  Open();
  ASSERT_TRUE(S().CheckBoxMarupoko->Checked());
  ASSERT_TRUE(S().CheckBoxYusen->Checked());
  // The boxes stay ticked because nothing tells the dialog of the change, so closing has to check
  // the file again before it stores or asks anything.
  WriteAddedIdioms(0);  // the user emptied the file meanwhile
  S().Form.UserClose();
  EXPECT_TRUE(Recorded().messageBoxes.empty());
  EXPECT_EQ(Ini(u"TuikaJukugo", u"Marupoko"), u"0");
  EXPECT_EQ(Ini(u"TuikaJukugo", u"Yusen"), u"0");
}

TEST_F(SettingsDialogTest, AFailedWriteIsShownAndStopsTheHandler) {
  Open();
  // A folder where "Settei.ini" should be: no value can be written.
  ASSERT_TRUE(platform::CreateDirectories(SetteiPath()));
  // Queued so that the handler gets past the chooser and reaches the write that fails.
  Fakes().openFileAnswers.push_back(u"C:\\a.mid");
  S().RadioGroupBGM->UserSelect(0);
  ASSERT_EQ(Recorded().errorBoxes, std::vector<std::u16string>{SetteiPath() + u" に書き込めません"});
  EXPECT_EQ(S().LblMusicName->Caption(), u"指定曲:") << "the steps after the failed write are skipped";

  S().Form.UserClose();
  // Closing has several values to store, but together they add only one box to the one from the
  // song choice.
  EXPECT_EQ(Recorded().errorBoxes.size(), 2u) << "the close-time failure is shown once";
  EXPECT_TRUE(S().Form.Closed()) << "a failed close-time write never keeps the dialog open";
}

// A settings file that cannot take the close-time values (the disk is full): the export
// question is asked once, the failure shown once, the dialog closes and the file keeps every
// byte it had.
TEST_F(SettingsDialogTest, ClosingOnAFullDiskAsksOnceClosesAndKeepsTheFile) {
  InstallSibling();
  WriteAddedIdioms(2);
  WriteIni(u"[TuikaJukugo]\r\nMarupoko=1\r\n[Picture]\r\nCount=1\r\n2=C:\\p.jpg\r\n");
  Open();
  ASSERT_TRUE(S().CheckBoxMarupoko->Checked());
  // Taken after Open, because loading may itself rewrite values; only the effect of closing is to
  // be compared.
  std::string before;
  ASSERT_TRUE(platform::ReadFileBytes(SetteiPath(), before));
  // Set only now, because the set-up and the loading above need room to write.
  platform::headless::Config().freeDiskBytes = 10;
  Recorded().queuedAnswers.push_back(MessageResult::No);
  S().Form.UserClose();
  EXPECT_TRUE(S().Form.Closed());
  EXPECT_EQ(Recorded().messageBoxes.size(), 1u) << "the export question";
  EXPECT_EQ(Recorded().errorBoxes, std::vector<std::u16string>{SetteiPath() + u" に書き込めません"});
  std::string after;
  ASSERT_TRUE(platform::ReadFileBytes(SetteiPath(), after));
  EXPECT_EQ(after, before);
  // A temporary file left behind by the failed write would show up as a third entry.
  EXPECT_EQ(platform::ListDirectory(userData_).size(), 2u) << "Settei.ini and 追加問題.txt only";
}

TEST_F(SettingsDialogTest, ConfigurationModeRunsUntilTheDialogCloses) {
  WriteAddedIdioms(1);
  // Queued beforehand because RunSettingsMode returns only after the dialog has closed; the action
  // sees the form while the main loop runs.
  Fakes().mainLoopActions.push_back([](platform::DialogForm& form) {
    EXPECT_EQ(form.Caption(), u"ぽむらんセーバーの設定");
    EXPECT_TRUE(form.Visible());
  });
  EXPECT_EQ(RunSettingsMode(true), 0);
  EXPECT_TRUE(Called(u"HideApplicationWindow"));
  // The default speed is stored only at close, so its presence shows that the dialog went through
  // its normal closing steps.
  EXPECT_EQ(Ini(u"Settei", u"BallSpeed"), u"5");
  Fakes().mainLoopActions.push_back([](platform::DialogForm& form) { EXPECT_TRUE(form.Visible()); });
  EXPECT_EQ(RunSettingsMode(false), 0);
}

}  // namespace
