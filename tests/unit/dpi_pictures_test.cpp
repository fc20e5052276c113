// Pictures drawn at another size than they were made at: area-averaged from their
// double-size version, never blown up pixel by pixel. The settings dialog's banner at 144
// and 192 DPI and the preview's still in its host's window.
#include <gtest/gtest.h>

#include "app/preview_form.h"
#include "dialog_test_support.h"
#include "dialogs/settings_mode.h"
#include "platform/pictures/bitmap_scale.h"
#include "platform/forms/dpi_scale.h"
#include "platform/forms/form_pictures.h"
#include "platform/headless/headless_display.h"

using platform::Bitmap;
using platform::Rgb;

namespace {

bool SamePixels(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

TEST(PictureAtSize, TheDesignSizeIsKeptAndAnyOtherSizeIsAveragedFromTheDoubleSize) {
  // The design-size picture is red; its double-size twin is a checker of black and white
  // pixels, so whatever is averaged from it is grey, and at half its size mid grey.
  auto picture = std::make_shared<const Bitmap>(4, 2, Rgb(255, 0, 0));
  Bitmap twice(8, 4, platform::clBlack);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      if ((x + y) % 2) twice.Set(x, y, platform::clWhite);
  auto doubleSize = std::make_shared<const Bitmap>(std::move(twice));

  EXPECT_EQ(platform::PictureAtSize(picture, doubleSize, 4, 2), picture) << "its own size: shared, not copied";
  for (auto [w, h] : {std::pair{8, 4}, {2, 1}, {6, 3}}) {
    auto shown = platform::PictureAtSize(picture, doubleSize, w, h);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->width(), w);
    ASSERT_EQ(shown->height(), h);
    if (w == 8) {
      EXPECT_TRUE(SamePixels(*shown, *doubleSize)) << "the double size itself";
    } else if (w == 2) {
      EXPECT_EQ(shown->At(1, 0), Rgb(128, 128, 128));
    } else {
      const platform::Color c = shown->At(0, 0);
      EXPECT_TRUE(platform::RedOf(c) == platform::GreenOf(c) && platform::RedOf(c) > 0 && platform::RedOf(c) < 255);
    }
  }
  // Without a twin the design-size picture is averaged; nothing at all gives nothing.
  EXPECT_EQ(platform::PictureAtSize(picture, nullptr, 2, 1)->At(1, 0), Rgb(255, 0, 0));
  EXPECT_FALSE(platform::PictureAtSize(nullptr, nullptr, 2, 1));
  EXPECT_FALSE(platform::PictureAtSize(picture, doubleSize, 0, 1));
}

class DpiPicturesTest : public dialogtest::DialogTest {};

// At 96 DPI the banner is drawn as it was made; at 192 DPI its double-size version is drawn
// pixel for pixel; at 144 DPI that version is area-averaged to the scaled box. The dialog
// never gets a picture it would have to stretch.
TEST_F(DpiPicturesTest, TheSettingsBannerIsMadeForTheDialogsDpi) {
  const platform::FormPicturePair banner = platform::LoadFormPicturePair("banner.png");
  ASSERT_TRUE(banner.picture && banner.doubleSize) << "both banners are built into the program";
  ASSERT_EQ(banner.doubleSize->width(), 2 * banner.picture->width());
  ASSERT_EQ(banner.doubleSize->height(), 2 * banner.picture->height());
  for (int dpi : {96, 144, 192}) {
    SCOPED_TRACE(dpi);
    platform::headless::Config().screenDpi = dpi;
    SettingsDialogs dialogs;
    const platform::Picture& image = *dialogs.Settei.Image1;
    const platform::Rect box = dialogs.Settei.Form.ScaledBounds(image);
    const Bitmap& shown = image.Shown();
    ASSERT_EQ(shown.width(), box.width);
    ASSERT_EQ(shown.height(), box.height);
    if (dpi == 96) {
      EXPECT_TRUE(SamePixels(shown, *banner.picture));
    } else if (dpi == 192) {
      EXPECT_TRUE(SamePixels(shown, *banner.doubleSize));
    } else {
      EXPECT_TRUE(SamePixels(shown, platform::ScalePicture(*banner.doubleSize, box.width, box.height)));
    }
  }
  // Moved to a monitor of another DPI, the banner follows.
  platform::headless::Config().screenDpi = 96;
  SettingsDialogs moved;
  moved.Settei.Form.SetDpi(192);
  EXPECT_TRUE(SamePixels(moved.Settei.Image1->Shown(), *banner.doubleSize));
}

TEST_F(DpiPicturesTest, ThePreviewStillIsAveragedToItsWindowFromTheDoubleSizeStill) {
  const platform::FormPicturePair still = platform::LoadFormPicturePair("preview.jpg");
  ASSERT_TRUE(still.picture && still.doubleSize) << "both stills are built into the program";
  TPrvForm preview(0);
  EXPECT_EQ(preview.Image1->Picture()->width(), 370);
  for (auto [w, h] : {std::pair{152, 112}, {304, 224}, {200, 150}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    preview.SetBounds(platform::Rect{0, 0, w, h});
    const auto& shown = preview.Image1->Picture();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(SamePixels(*shown, platform::ScalePicture(*still.doubleSize, w, h)));
  }
  preview.SetBounds(platform::Rect{0, 0, 370, 277});
  EXPECT_TRUE(SamePixels(*preview.Image1->Picture(), *still.picture)) << "its own size: the still as made";
}

}  // namespace
