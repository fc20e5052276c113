// The dialogs and the installer window at the DPI of their monitor: bounds, client size
// and font heights scaled from the 96-DPI design, nothing outside the client area, and a
// DPI change laying a form out as if it had opened there.
#include <gtest/gtest.h>

#include "dialog_test_support.h"
#include "dialogs/settings_mode.h"
#include "installer/setup_form.h"
#include "platform/forms/dpi_scale.h"

using dialogtest::DialogTest;
using platform::Rect;

namespace {

TEST(DpiScale, RoundsHalvesAwayFromZeroAndTreatsBadDpiAsDesign) {
  struct Case { int length, dpi, scaled; } cases[] = {
      {16, 96, 16}, {16, 120, 20}, {13, 144, 20}, {13, 120, 16}, {1, 144, 2}, {3, 144, 5},
      {-3, 144, -5}, {0, 192, 0}, {100, 0, 100}, {100, -1, 100}, {1500, 192, 3000},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ScaleLength(c.length, c.dpi), c.scaled) << c.length << "@" << c.dpi;
  // A point on the scaled window maps back onto the design's pixel.
  for (int dpi : {96, 120, 144, 192})
    for (int x : {0, 1, 15, 257, 497}) EXPECT_EQ(platform::UnscaleLength(platform::ScaleLength(x, dpi), dpi), x);
}

TEST(DpiScale, RectanglesScaleByTheirEdgesSoNeighboursStillTouch) {
  const Rect a{15, 74, 52, 30}, b{67, 74, 10, 30};  // b starts where a ends
  for (int dpi : {96, 120, 144, 168, 192}) {
    const Rect sa = platform::ScaleRect(a, dpi), sb = platform::ScaleRect(b, dpi);
    EXPECT_EQ(sa.right(), sb.left) << dpi;
    EXPECT_EQ(sa.bottom(), platform::ScaleLength(a.bottom(), dpi)) << dpi;
  }
}

struct DpiCase {
  int dpi;
  Rect settingsButton;   // "四文字言葉の追加", designed at {257, 133, 148, 38}
  int settingsFont;      // its font, designed 16
  // Designed 498 x 437. The headless backend's text is 5/4 of the font's height tall, more
  // than the 13 pixels the web address label was given for its 13-pixel font: the label
  // grows and the client area with it, keeping the design's 8 pixels (scaled) below it.
  platform::Size settingsClient;
  Rect pictureButton;    // "参照", designed at {15, 74, 52, 30}
  platform::Size pictureClient;   // designed 476 x 296
  Rect installButton;    // designed at {48, 72, 81, 33}
  int installFont;       // designed 13
  platform::Size installClient;   // designed 319 x 122
};

const DpiCase kDpiCases[] = {
    {96, {257, 133, 148, 38}, 16, {498, 416 + 16 + 8}, {15, 74, 52, 30}, {476, 296}, {48, 72, 81, 33}, 13, {319, 122}},
    {120, {321, 166, 185, 48}, 20, {623, 520 + 20 + 10}, {19, 93, 65, 37}, {595, 370}, {60, 90, 101, 41}, 16,
     {399, 153}},
    {144, {386, 200, 222, 57}, 24, {747, 624 + 25 + 12}, {23, 111, 78, 45}, {714, 444}, {72, 108, 122, 50}, 20,
     {479, 183}},
    {192, {514, 266, 296, 76}, 32, {996, 832 + 32 + 16}, {30, 148, 104, 60}, {952, 592}, {96, 144, 162, 66}, 26,
     {638, 244}},
};

void ExpectRect(const Rect& actual, const Rect& expected, const char* what, int dpi) {
  EXPECT_TRUE(actual == expected) << what << " at " << dpi << ": " << actual.left << "," << actual.top << " "
                                  << actual.width << "x" << actual.height;
}

// Every control, and every item of a radio group, lies inside the scaled client area.
void ExpectAllInside(const platform::DialogForm& form) {
  const platform::Size client = form.ScaledClientSize();
  const Rect area{0, 0, client.width, client.height};
  for (const auto& control : form.Controls()) {
    EXPECT_TRUE(platform::Encloses(area, form.ScaledBounds(*control)))
        << platform::ToUtf8(form.Caption()) << " / " << platform::ToUtf8(control->Caption()) << " at " << form.Dpi();
    if (control->Kind() == platform::ControlKind::RadioGroup) {
      const auto& group = static_cast<const platform::RadioGroup&>(*control);
      for (size_t i = 0; i < group.Items().size(); ++i)
        EXPECT_TRUE(platform::Encloses(area, form.ScaledItemBounds(group, int(i)))) << "radio item " << i;
    }
  }
}

class DialogDpiTest : public DialogTest {};

TEST_F(DialogDpiTest, DialogsOpenAtTheDpiOfThePrimaryMonitor) {
  for (const DpiCase& c : kDpiCases) {
    platform::headless::Config().screenDpi = c.dpi;
    SettingsDialogs dialogs;
    dialogs.Settei.Form.Show();
    const platform::DialogForm& settings = dialogs.Settei.Form;
    const platform::DialogForm& pictures = dialogs.PictureSelect.Form;
    ASSERT_EQ(settings.Dpi(), c.dpi);
    ASSERT_EQ(pictures.Dpi(), c.dpi);

    ExpectRect(settings.ScaledBounds(*dialogs.Settei.BtnTuika), c.settingsButton, "settings button", c.dpi);
    EXPECT_EQ(settings.ScaledFont(*dialogs.Settei.BtnTuika).height, c.settingsFont);
    // The font keeps its face and style; only the height follows the DPI.
    EXPECT_EQ(settings.ScaledFont(*dialogs.Settei.BtnTuika).name, dialogs.Settei.BtnTuika->GetFont().name);
    EXPECT_EQ(settings.ScaledClientSize().width, c.settingsClient.width);
    EXPECT_EQ(settings.ScaledClientSize().height, c.settingsClient.height);

    ExpectRect(pictures.ScaledBounds(*dialogs.PictureSelect.BtnSansho), c.pictureButton, "picture button", c.dpi);
    EXPECT_EQ(pictures.ScaledFont(*dialogs.PictureSelect.ListBox1).height, c.settingsFont);
    EXPECT_EQ(pictures.ScaledClientSize().width, c.pictureClient.width);
    EXPECT_EQ(pictures.ScaledClientSize().height, c.pictureClient.height);

    ExpectAllInside(settings);
    ExpectAllInside(pictures);
  }
}

TEST_F(DialogDpiTest, MovingToAnotherMonitorLaysTheDialogOutAsIfItOpenedThere) {
  platform::headless::Config().screenDpi = 96;
  SettingsDialogs moved;
  platform::headless::Config().screenDpi = 144;
  SettingsDialogs opened;
  moved.Settei.Form.SetDpi(144);
  ASSERT_EQ(moved.Settei.Form.Controls().size(), opened.Settei.Form.Controls().size());
  for (size_t i = 0; i < moved.Settei.Form.Controls().size(); ++i) {
    const auto& a = *moved.Settei.Form.Controls()[i];
    const auto& b = *opened.Settei.Form.Controls()[i];
    EXPECT_TRUE(moved.Settei.Form.ScaledBounds(a) == opened.Settei.Form.ScaledBounds(b)) << i;
    EXPECT_EQ(moved.Settei.Form.ScaledFont(a).height, opened.Settei.Form.ScaledFont(b).height) << i;
  }
  // And back: the design again, exactly.
  moved.Settei.Form.SetDpi(96);
  EXPECT_TRUE(moved.Settei.Form.ScaledBounds(*moved.Settei.BtnTuika) == moved.Settei.BtnTuika->Bounds());
}

TEST(InstallerDpi, DesignScalesPlacesFontsAndClientAndStaysInside) {
  const installer::FormDesign design;
  for (const DpiCase& c : kDpiCases) {
    const installer::FormDesign scaled = installer::ScaledDesign(design, c.dpi);
    const auto& b = scaled.buttonInst;
    ExpectRect(Rect{b.left, b.top, b.width, b.height}, c.installButton, "install button", c.dpi);
    EXPECT_EQ(scaled.buttonFont.height, c.installFont) << c.dpi;
    EXPECT_EQ(scaled.clientWidth, c.installClient.width) << c.dpi;
    EXPECT_EQ(scaled.clientHeight, c.installClient.height) << c.dpi;
    EXPECT_EQ(scaled.label1Font.height, platform::ScaleLength(16, c.dpi));
    EXPECT_EQ(scaled.label1.left, platform::ScaleLength(8, c.dpi));
    const Rect client{0, 0, scaled.clientWidth, scaled.clientHeight};
    for (const auto* p : {&scaled.buttonInst, &scaled.buttonCancel})
      EXPECT_TRUE(platform::Encloses(client, Rect{p->left, p->top, p->width, p->height})) << c.dpi;
    EXPECT_EQ(scaled.buttonCancel.left, platform::ScaleLength(160, c.dpi));
  }
}

}  // namespace
