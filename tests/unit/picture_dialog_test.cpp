// The picture list dialog on the headless backend: adding, selecting with its preview,
// deleting, and the list written to "Settei.ini" at each close.
#include <gtest/gtest.h>

#include "dialog_test_support.h"
#include "dialogs/settings_mode.h"
#include "jpeg_test_files.h"

using dialogtest::DialogTest;

namespace {

// A 24-bit bitmap file of `width` x `height` red pixels.
std::string RedBmp(int width, int height) {
  // Bitmap numbers are stored with the lowest byte first, whatever the byte order of the machine.
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // Bitmap rows are filled up to a multiple of four bytes: a width of 10 needs 30 bytes and gets
  // 32, a width of 268 needs 804 and gets no filling.
  const int row = (width * 3 + 3) & ~3;
  std::string pixels;
  for (int y = 0; y < height; ++y) {
    std::string line;
    // The bytes stand in the order blue, green, red. The length 3 is needed because the text
    // starts with zero bytes and would otherwise be taken as empty.
    for (int x = 0; x < width; ++x) line += std::string("\x00\x00\xff", 3);
    line.resize(row, '\0');
    pixels += line;
  }
  // The pixels start at 54, after a file header of 14 bytes and an info header of 40. A positive
  // height means that the bottom row comes first, which makes no difference with equal rows.
  return "BM" + le32(54 + uint32_t(pixels.size())) + le32(0) + le32(54) + le32(40) + le32(width) + le32(height) +
         le16(1) + le16(24) + le32(0) + le32(uint32_t(pixels.size())) + le32(2835) + le32(2835) + le32(0) + le32(0) +
         pixels;
}

class PictureDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Created here and not with the fixture, so that the dialogs come into being after the base
    // class has done its set-up.
    dialogs_ = std::make_unique<SettingsDialogs>();
  }
  TPictureSelectForm& P() { return dialogs_->PictureSelect; }
  // Opens the dialog modally; `user` is what the user does before closing it.
  void OpenModal(std::function<void()> user) {
    // Must be queued before ShowModal, which runs it while the dialog is open and returns after
    // the close. What the close stores can therefore be checked right after OpenModal.
    Fakes().modalActions.push_back([user](platform::DialogForm&) { user(); });
    P().Form.ShowModal();
  }
  std::unique_ptr<SettingsDialogs> dialogs_;
};

// A path may stand in the list twice, and adding selects nothing, so the delete button stays
// disabled. The third click finds no answer queued, which counts as a cancelled file dialog.
TEST_F(PictureDialogTest, AddedFilesAreAppendedInOrderAndStoredAtClose) {
  OpenModal([&] {
    EXPECT_EQ(P().Label1->Caption(),
              u"「参照」ボタンを押して表示する背景画を選んでください。\r"
              u"表示しない背景画は下の一覧でそのファイル名を選択してから\r"
              u"「削除」ボタンを押してください。");
    Fakes().pictureAnswers.push_back(std::vector<std::u16string>{u"C:\\a.jpg", u"C:\\b.bmp"});
    P().BtnSansho->UserClick();
    Fakes().pictureAnswers.push_back(std::vector<std::u16string>{u"C:\\a.jpg"});
    P().BtnSansho->UserClick();
    P().BtnSansho->UserClick();  // cancelled
    EXPECT_FALSE(P().BtnDel->Enabled());
  });
  EXPECT_TRUE(Called(u"PictureDialog 背景画像の設定"));
  EXPECT_EQ(P().ListBox1->Items(), (std::vector<std::u16string>{u"C:\\a.jpg", u"C:\\b.bmp", u"C:\\a.jpg"}));
  EXPECT_FALSE(P().Form.Visible());
  EXPECT_EQ(Ini(u"Picture", u"Count"), u"3");
  // The paths start at key 2, so an entry at index i is stored under i + 2 and a list of three
  // takes the keys 2 to 4.
  EXPECT_EQ(Ini(u"Picture", u"2"), u"C:\\a.jpg");
  EXPECT_EQ(Ini(u"Picture", u"3"), u"C:\\b.bmp");
  EXPECT_EQ(Ini(u"Picture", u"4"), u"C:\\a.jpg");
}

TEST_F(PictureDialogTest, SelectingPreviewsAndDeletingClearsThePreview) {
  const std::u16string wide = root_ + u"\\wide.bmp";
  MakeFile(wide, RedBmp(268, 67));
  const std::u16string tall = root_ + u"\\tall.bmp";
  MakeFile(tall, RedBmp(10, 134));
  MakeFile(root_ + u"\\broken.jpg", "not a picture");
  // Put into the list directly, past the check behind the button, since that check would refuse
  // the damaged file.
  for (auto path : {wide, tall, root_ + u"\\missing.bmp", root_ + u"\\broken.jpg"}) P().ListBox1->Add(path);

  P().ListBox1->UserSelect(0);
  EXPECT_TRUE(P().BtnDel->Enabled());
  ASSERT_TRUE(P().Image1->HasPicture());
  // The preview box is 134 x 67. A picture of 268 x 67 is limited by the width: 67 * 134 / 268 is
  // 33.5, cut to 33. The tall one below is limited by the height: 10 * 67 / 134 gives 5.
  EXPECT_EQ(P().Image1->ShownBounds(), (platform::Rect{273, 222, 134, 33})) << "fitted, proportions kept";
  EXPECT_EQ(P().Image1->Shown().At(0, 0), platform::Rgb(255, 0, 0));
  P().ListBox1->UserSelect(1);
  EXPECT_EQ(P().Image1->ShownBounds(), (platform::Rect{273, 222, 5, 67}));

  // A missing file keeps the last preview; a damaged one is reported and taken out of the
  // list, so the list saved at close does not hold it.
  P().ListBox1->UserSelect(2);
  EXPECT_EQ(P().Image1->Source()->height(), 134);
  EXPECT_TRUE(Recorded().errorBoxes.empty());
  P().ListBox1->UserSelect(3);
  ASSERT_EQ(Recorded().errorBoxes.size(), 1u);
  EXPECT_NE(Recorded().errorBoxes[0].find(u"broken.jpg"), std::u16string::npos);
  EXPECT_EQ(P().ListBox1->Count(), 3);
  EXPECT_FALSE(P().BtnDel->Enabled());

  P().ListBox1->UserSelect(1);
  P().BtnDel->UserClick();
  // The missing file moves up to index 1, but the selection does not pass on to it. With nothing
  // selected the button is disabled, so a second click cannot delete the next entry unseen.
  EXPECT_EQ(P().ListBox1->Count(), 2);
  EXPECT_EQ(P().ListBox1->Items()[1], root_ + u"\\missing.bmp");
  EXPECT_FALSE(P().Image1->HasPicture());
  EXPECT_FALSE(P().BtnDel->Enabled());
  EXPECT_EQ(P().ListBox1->ItemIndex(), -1);
  P().BtnDel->UserClick();  // disabled: nothing happens
  EXPECT_EQ(P().ListBox1->Count(), 2);
}

// Each refused file is named with its reason: not a kind that is read, damaged, or more than
// this machine's memory can hold (a progressive photo, with the room made small here), or a
// name the settings file cannot hold.
TEST_F(PictureDialogTest, ChosenFilesThatAreNoPictureAreReportedWithTheirReasonAndLeftOut) {
  const std::u16string good = root_ + u"\\good.bmp", text = root_ + u"\\notes.jpg", cut = root_ + u"\\cut.bmp",
                       huge = root_ + u"\\huge.jpg";
  // A picture whose path code page 932 cannot spell: the settings file could not name it.
  const std::u16string unspellable = root_ + u"\\Beyoncé.bmp";
  MakeFile(good, RedBmp(4, 4));
  MakeFile(text, "not a picture");
  MakeFile(cut, RedBmp(4, 4).substr(0, 60));
  MakeFile(unspellable, RedBmp(4, 4));
  MakeFile(huge, picture_test::EncodeJpeg(
                     1024, 1024, 1, JCS_GRAYSCALE, [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); },
                     [](unsigned y, unsigned char* row) { std::fill(row, row + 1024, static_cast<unsigned char>(y)); }));
  platform::headless::Config().memoryRoomBytes = 8u << 20;
  OpenModal([&] {
    Fakes().pictureAnswers.push_back(std::vector<std::u16string>{text, good, cut, huge, unspellable, good});
    P().BtnSansho->UserClick();
  });
  EXPECT_EQ(P().ListBox1->Items(), (std::vector<std::u16string>{good, good}));
  EXPECT_EQ(Recorded().errorBoxes,
            std::vector<std::u16string>{
                text + u" はこのプログラムが読める形式の画像ではないため、一覧に加えませんでした\r\n" + cut +
                u" は壊れていて、画像として読み込めないため、一覧に加えませんでした\r\n" + huge +
                u" は大きすぎて、このコンピューターのメモリーでは表示できないため、一覧に加えませんでした\r\n" + unspellable +
                u" は設定ファイルに書けない文字を名前に含むため、一覧に加えませんでした"});
  EXPECT_EQ(Ini(u"Picture", u"Count"), u"2");
  EXPECT_EQ(Ini(u"Picture", u"2"), good);
  EXPECT_EQ(Ini(u"Picture", u"3"), good);
}

TEST_F(PictureDialogTest, ShorterListLeavesHigherKeysAndEmptyEntriesStayEmpty) {
  WriteIni(u"[Picture]\r\nCount=5\r\n2=A\r\n3=B\r\n4=C\r\n5=D\r\n6=E\r\n");
  // Showing the settings form is what loads the stored list into the picture dialog.
  dialogs_->Settei.Form.Show();
  ASSERT_EQ(P().ListBox1->Count(), 5);
  OpenModal([&] {
    // The list goes from A B C D E to A B C D, then to B C D, and the Put makes it B, empty, D.
    // These go to the keys 2 to 4, and the keys 5 and 6 keep their old values beyond the count.
    P().ListBox1->UserSelect(4);
    P().BtnDel->UserClick();
    P().ListBox1->UserSelect(0);
    P().BtnDel->UserClick();
    P().ListBox1->Put(1, u"");  // an entry read from a missing key
  });
  EXPECT_EQ(Ini(u"Picture", u"Count"), u"3");
  EXPECT_EQ(Ini(u"Picture", u"2"), u"B");
  EXPECT_EQ(Ini(u"Picture", u"3"), u"");
  EXPECT_EQ(Ini(u"Picture", u"4"), u"D");
  EXPECT_EQ(Ini(u"Picture", u"5"), u"D") << "left over from the longer list";
  EXPECT_EQ(Ini(u"Picture", u"6"), u"E");
}

TEST_F(PictureDialogTest, AFailedSaveStillClosesAndIsReportedByTheOpener) {
  // A folder with the name of the file makes the write fail.
  ASSERT_TRUE(platform::CreateDirectories(SetteiPath()));  // "Settei.ini" cannot be written
  // A click on a disabled button does nothing, so the button is enabled by hand for this test.
  dialogs_->Settei.BtnHaikei->SetEnabled(true);
  dialogs_->Settei.Form.Show();
  dialogs_->Settei.BtnHaikei->UserClick();
  EXPECT_FALSE(P().Form.Visible()) << "the user is never trapped in the modal dialog";
  EXPECT_EQ(Recorded().errorBoxes, std::vector<std::u16string>{SetteiPath() + u" に書き込めません"});
  dialogs_->Settei.BtnHaikei->UserClick();
  EXPECT_EQ(CallsStartingWith(u"ShowModal"), 2) << "and can open it again";
}

// The save has to be all or nothing. The whole file is compared byte for byte, so the other
// section must come through unchanged as well.
TEST_F(PictureDialogTest, ASaveOnAFullDiskKeepsTheWholeStoredList) {
  WriteIni(u"[Picture]\r\nAdd=1\r\nCount=3\r\n2=A\r\n3=B\r\n4=C\r\n[Settei]\r\nBallSpeed=2\r\n");
  std::string before;
  ASSERT_TRUE(platform::ReadFileBytes(SetteiPath(), before));
  dialogs_->Settei.Form.Show();
  platform::headless::Config().freeDiskBytes = 40;  // room for part of the new list only
  // Queued before the click, because the click opens the dialog and returns only after its close
  // and the failed save.
  Fakes().modalActions.push_back([&](platform::DialogForm&) {
    P().ListBox1->Add(u"D");
    P().ListBox1->Add(u"E");
  });
  dialogs_->Settei.BtnHaikei->UserClick();
  EXPECT_FALSE(P().Form.Visible());
  EXPECT_EQ(Recorded().errorBoxes, std::vector<std::u16string>{SetteiPath() + u" に書き込めません"});
  std::string after;
  ASSERT_TRUE(platform::ReadFileBytes(SetteiPath(), after));
  EXPECT_EQ(after, before) << "neither the count nor any path was stored";
}

// A phone photo beyond the 64 million pixels a whole decoded picture may hold is added and
// previewed: the dialog decodes pictures for its preview box, here a 108-megapixel photo
// scaled by 8 (the most JPEG is reduced by).
TEST_F(PictureDialogTest, PhotosAsLargeAsCamerasMakeAreAddedAndPreviewed) {
  const std::u16string photo = root_ + u"\\photo.jpg";
  MakeFile(photo, picture_test::GreyPhotoJpeg(12000, 9000));
  OpenModal([&] {
    Fakes().pictureAnswers.push_back(std::vector<std::u16string>{photo});
    P().BtnSansho->UserClick();
    ASSERT_EQ(P().ListBox1->Count(), 1);
    P().ListBox1->UserSelect(0);
    ASSERT_TRUE(P().Image1->HasPicture());
    // 12000 x 9000 reduced by 8 is 1500 x 1125. The height limits the preview: 1500 * 67 / 1125 is
    // 89.3, cut to 89.
    EXPECT_EQ(P().Image1->Source()->width(), 1500);
    EXPECT_EQ(P().Image1->ShownBounds(), (platform::Rect{273, 222, 89, 67}));
    EXPECT_EQ(P().Image1->Shown().At(40, 30), platform::Rgb(128, 128, 128));
  });
  EXPECT_TRUE(Recorded().errorBoxes.empty());
  EXPECT_EQ(Ini(u"Picture", u"2"), photo);
}

// A phone photo stored on its side (wide) with EXIF orientation 6 is previewed upright: tall,
// the stored left half on top, as the screen shows it.
TEST_F(PictureDialogTest, APhotoStoredOnItsSideIsPreviewedUpright) {
  // Stored 32 x 16: the left half red, the right half blue; turned a quarter clockwise to
  // show, the red half comes on top.
  std::string jpeg = picture_test::EncodeJpeg(
      32, 16, 3, JCS_RGB, [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 100, TRUE); },
      [](unsigned, unsigned char* row) {
        for (int x = 0; x < 32; ++x) {
          row[x * 3] = x < 16 ? 255 : 0;
          row[x * 3 + 1] = 0;
          row[x * 3 + 2] = x < 16 ? 0 : 255;
        }
      });
  const std::string tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26);
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  jpeg.insert(2, std::string("\xFF\xE1") + char(0) + char(payload.size() + 2) + payload);
  const std::u16string photo = root_ + u"\\side.jpg";
  MakeFile(photo, jpeg);
  OpenModal([&] {
    Fakes().pictureAnswers.push_back(std::vector<std::u16string>{photo});
    P().BtnSansho->UserClick();
    P().ListBox1->UserSelect(0);
    ASSERT_TRUE(P().Image1->HasPicture());
    EXPECT_EQ(P().Image1->Source()->width(), 16);
    EXPECT_EQ(P().Image1->Source()->height(), 32);
    const platform::Color top = P().Image1->Source()->At(8, 4), bottom = P().Image1->Source()->At(8, 28);
    EXPECT_GT((top >> 16) & 0xFF, 200u);  // red
    EXPECT_GT(bottom & 0xFF, 200u);       // blue
  });
}

}  // namespace
