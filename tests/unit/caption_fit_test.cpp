// Captions against their controls at every DPI: the installer's window and the dialogs keep
// their scaled design where the captions fit, and grow what is too small for its caption
// in the real font (here the headless backend's fixed cells: a full-width character is as
// wide as the font is high, a half-width one half that, a line 5/4 of the height).
#include <gtest/gtest.h>

#include "dialog_test_support.h"
#include "dialogs/settings_mode.h"
#include "installer/setup_form.h"
#include "platform/controls/caption_fit.h"
#include "platform/controls/dialog_form.h"
#include "platform/forms/dpi_scale.h"

using platform::Rect;
using platform::Size;

namespace {

Rect RectOf(const installer::ControlPlace& p) { return Rect{p.left, p.top, p.width, p.height}; }

const int kDpis[] = {96, 120, 144, 192};

TEST(CaptionFit, LinesAreMeasuredOneByOneWhateverBreaksThem) {
  const platform::Font font{u"ＭＳ Ｐゴシック", 16, 0, platform::clBlack};
  const Size line = platform::MeasureText(font, u"あいう");
  for (const std::u16string text : {u"あいう\rab", u"あいう\r\nab", u"ab\nあいう"}) {
    const Size lines = platform::MeasureLines(font, text);
    EXPECT_EQ(lines.width, line.width);
    EXPECT_EQ(lines.height, 2 * line.height);
  }
  // An empty line still takes its height; a text without a break is one line.
  EXPECT_EQ(platform::MeasureLines(font, u"あ\r\rあ").height, 3 * line.height);
  EXPECT_EQ(platform::MeasureLines(font, u"あいう").width, line.width);
}

TEST(CaptionFit, ButtonsAndCheckBoxesNeedTheirMarginsScaled) {
  const platform::Font font{u"ＭＳ Ｐゴシック", 24, platform::kBold, platform::clBlack};
  const Size text = platform::MeasureText(font, u"参照");
  const Size button = platform::ButtonNeeds(font, u"参照", 144);
  EXPECT_EQ(button.width, text.width + 2 * 12);  // 8 design pixels each side
  EXPECT_EQ(button.height, text.height + 2 * 6);
  EXPECT_EQ(platform::CheckBoxNeeds(font, u"参照", 144).width, 26 + text.width + 6);  // mark 17, after it 4
}

// ---- the installer's window ----

installer::CaptionNeeds NeedsThatFit(const installer::FormDesign& scaled) {
  installer::CaptionNeeds needs;
  needs.label1 = Size{scaled.clientWidth / 2, scaled.buttonInst.top / 2};
  needs.buttonInst = Size{scaled.buttonInst.width - 1, scaled.buttonInst.height - 1};
  needs.buttonCancel = Size{scaled.buttonCancel.width, scaled.buttonCancel.height};
  return needs;
}

void ExpectInstallerSound(const installer::FormDesign& fitted, const installer::CaptionNeeds& needs, int dpi) {
  const Rect client{0, 0, fitted.clientWidth, fitted.clientHeight};
  const Rect label = RectOf(fitted.label1), inst = RectOf(fitted.buttonInst), cancel = RectOf(fitted.buttonCancel);
  // Every box inside the client area, the label's text with its left margin on the right too.
  for (const Rect& r : {label, inst, cancel}) EXPECT_TRUE(platform::Encloses(client, r)) << dpi;
  EXPECT_LE(label.right() + label.left, client.width) << dpi;
  EXPECT_GE(label.width, needs.label1.width);
  // Each caption with its margins fits its button; the buttons stay alike and in order,
  // below the label.
  EXPECT_GE(inst.width, needs.buttonInst.width) << dpi;
  EXPECT_GE(cancel.width, needs.buttonCancel.width) << dpi;
  EXPECT_GE(inst.height, needs.buttonInst.height) << dpi;
  EXPECT_EQ(inst.width, cancel.width);
  EXPECT_EQ(inst.top, cancel.top);
  EXPECT_LT(inst.right(), cancel.left);
  EXPECT_GE(inst.top, label.bottom()) << dpi;
}

TEST(InstallerLayout, CaptionsThatFitLeaveTheScaledDesignExactlyAsItIs) {
  const installer::FormDesign design;
  for (int dpi : kDpis) {
    const installer::FormDesign scaled = installer::ScaledDesign(design, dpi);
    const installer::CaptionNeeds needs = NeedsThatFit(scaled);
    const installer::FormDesign fitted = installer::FittedDesign(scaled, needs);
    EXPECT_EQ(fitted.clientWidth, scaled.clientWidth) << dpi;
    EXPECT_EQ(fitted.clientHeight, scaled.clientHeight) << dpi;
    EXPECT_EQ(RectOf(fitted.buttonInst), RectOf(scaled.buttonInst)) << dpi;
    EXPECT_EQ(RectOf(fitted.buttonCancel), RectOf(scaled.buttonCancel)) << dpi;
    // The label only takes its text's size.
    EXPECT_EQ(RectOf(fitted.label1),
              (Rect{scaled.label1.left, scaled.label1.top, needs.label1.width, needs.label1.height}));
  }
  // At 96 DPI that is the design itself.
  const installer::FormDesign at96 = installer::FittedDesign(design, NeedsThatFit(design));
  EXPECT_EQ(at96.clientWidth, 319);
  EXPECT_EQ(RectOf(at96.buttonInst), (Rect{48, 72, 81, 33}));
  EXPECT_EQ(RectOf(at96.buttonCancel), (Rect{160, 72, 81, 33}));
}

TEST(InstallerLayout, AWideLabelWidensTheWindowAndTheButtonsKeepTheirPlaceAboutItsCentre) {
  const installer::FormDesign design;  // 319 wide; buttons 48..129 and 160..241, centre 15 left of the window's
  installer::CaptionNeeds needs = NeedsThatFit(design);
  needs.label1 = Size{400, 40};
  const installer::FormDesign fitted = installer::FittedDesign(design, needs);
  EXPECT_EQ(fitted.clientWidth, 8 + 400 + 8);
  EXPECT_EQ(fitted.clientHeight, 122);
  EXPECT_EQ(RectOf(fitted.buttonInst), (Rect{(416 - 193 - 30) / 2, 72, 81, 33}));
  EXPECT_EQ(fitted.buttonCancel.left - (fitted.buttonInst.left + 81), 31);  // the gap stays
  ExpectInstallerSound(fitted, needs, 96);
}

TEST(InstallerLayout, AButtonTooSmallForItsCaptionGrowsWithItsPartnerAndTheRowStaysInside) {
  struct Case { int inst, cancel; } cases[] = {{94, 60}, {60, 120}, {200, 200}};
  const installer::FormDesign design;
  for (const Case& c : cases) {
    installer::CaptionNeeds needs = NeedsThatFit(design);
    needs.buttonInst.width = c.inst;
    needs.buttonCancel.width = c.cancel;
    const installer::FormDesign fitted = installer::FittedDesign(design, needs);
    const int width = std::max({81, c.inst, c.cancel});
    EXPECT_EQ(fitted.buttonInst.width, width) << c.inst << "/" << c.cancel;
    EXPECT_EQ(fitted.buttonCancel.left - fitted.buttonInst.left, width + 31);
    // The row's centre stays 15 pixels left of the window's (to rounding).
    const int offset2 = fitted.buttonInst.left + fitted.buttonCancel.left + width - fitted.clientWidth;
    EXPECT_NEAR(offset2, -30, 1) << c.inst << "/" << c.cancel;
    ExpectInstallerSound(fitted, needs, 96);
  }
}

TEST(InstallerLayout, ATallerLabelPushesTheButtonsAndTheBottomEdgeDown) {
  const installer::FormDesign design;
  installer::CaptionNeeds needs = NeedsThatFit(design);
  needs.label1 = Size{100, 70};  // 16 + 70 + 8 = 94 > 72
  needs.buttonInst.height = 40;
  const installer::FormDesign fitted = installer::FittedDesign(design, needs);
  EXPECT_EQ(fitted.buttonInst.top, 94);
  EXPECT_EQ(fitted.buttonInst.height, 40);
  EXPECT_EQ(fitted.clientHeight, 94 + 40 + 17);  // the designed bottom margin
  EXPECT_EQ(fitted.clientWidth, 319);
  ExpectInstallerSound(fitted, needs, 96);
}

TEST(InstallerLayout, MeasuredCaptionsFitAtEveryDpi) {
  for (int dpi : kDpis) {
    const installer::FormDesign fitted =
        installer::LaidOutDesign(installer::FormDesign{}, installer::kWelcomeText, dpi);
    const installer::FormDesign scaled = installer::ScaledDesign(installer::FormDesign{}, dpi);
    installer::CaptionNeeds needs;
    platform::Font label{fitted.label1Font.name, fitted.label1Font.height, 0, platform::clWhite};
    platform::Font button{fitted.buttonFont.name, fitted.buttonFont.height, platform::kBold, platform::clGreen};
    needs.label1 = platform::MeasureLines(label, installer::kWelcomeText);
    needs.buttonInst = platform::ButtonNeeds(button, installer::kInstallCaption, dpi);
    needs.buttonCancel = platform::ButtonNeeds(button, installer::kCancelCaption, dpi);
    ExpectInstallerSound(fitted, needs, dpi);
    // Never smaller than the scaled design.
    EXPECT_GE(fitted.clientWidth, scaled.clientWidth);
    EXPECT_GE(fitted.clientHeight, scaled.clientHeight);
    EXPECT_GE(fitted.buttonInst.width, scaled.buttonInst.width);
  }
}

// ---- the dialogs ----

class DialogCaptionFitTest : public dialogtest::DialogTest {};

// Every caption with its margins fits its laid-out control; every control lies inside the
// laid-out client area.
void ExpectCaptionsFit(const platform::DialogForm& form) {
  const Size client = form.ScaledClientSize();
  const Rect area{0, 0, client.width, client.height};
  const int dpi = form.Dpi();
  for (const auto& owned : form.Controls()) {
    const platform::WindowControl& control = *owned;
    const Rect box = form.ScaledBounds(control);
    const platform::Font font = form.ScaledFont(control);
    const std::string what = platform::ToUtf8(form.Caption()) + " / " + platform::ToUtf8(control.Caption()) + " at " +
                             std::to_string(dpi);
    EXPECT_TRUE(platform::Encloses(area, box)) << what;
    Size needs;
    switch (control.Kind()) {
      case platform::ControlKind::Button: needs = platform::ButtonNeeds(font, control.Caption(), dpi); break;
      case platform::ControlKind::CheckBox: needs = platform::CheckBoxNeeds(font, control.Caption(), dpi); break;
      case platform::ControlKind::Label: {
        const auto& label = static_cast<const platform::Label&>(control);
        if (!label.WordWrap() || control.Caption().find(u'\r') != std::u16string::npos)
          needs = platform::MeasureLines(font, control.Caption());
        break;
      }
      case platform::ControlKind::RadioGroup: {
        const auto& group = static_cast<const platform::RadioGroup&>(control);
        for (size_t i = 0; i < group.Items().size(); ++i) {
          const Rect item = form.ScaledItemBounds(group, int(i));
          EXPECT_TRUE(platform::Encloses(box, item)) << what;
          const Size itemNeeds = platform::CheckBoxNeeds(font, group.Items()[i], dpi);
          EXPECT_GE(item.width, itemNeeds.width) << what << " item " << i;
          EXPECT_GE(item.height, itemNeeds.height) << what << " item " << i;
          if (i > 0) {
            EXPECT_GE(item.top, form.ScaledItemBounds(group, int(i - 1)).bottom()) << what << " item " << i;
          }
        }
        break;
      }
      default: break;
    }
    EXPECT_GE(box.width, needs.width) << what;
    EXPECT_GE(box.height, needs.height) << what;
  }
}

TEST_F(DialogCaptionFitTest, BothDialogsFitTheirCaptionsAtEveryDpi) {
  for (int dpi : kDpis) {
    platform::headless::Config().screenDpi = dpi;
    SettingsDialogs dialogs;
    dialogs.Settei.Form.Show();
    dialogs.PictureSelect.Form.Show();  // sets its label's caption
    ASSERT_EQ(dialogs.Settei.Form.Dpi(), dpi);
    ExpectCaptionsFit(dialogs.Settei.Form);
    ExpectCaptionsFit(dialogs.PictureSelect.Form);
  }
}

platform::DialogStyle SmallDialog() {
  platform::DialogStyle style;
  style.caption = u"test";
  style.clientWidth = 200;
  style.clientHeight = 100;
  return style;
}

TEST_F(DialogCaptionFitTest, ADialogWhoseCaptionsFitKeepsItsScaledDesign) {
  for (int dpi : kDpis) {
    platform::headless::Config().screenDpi = dpi;
    platform::DialogForm form(SmallDialog());
    platform::Button* button = form.AddButton({10, 10, 80, 30}, u"はい");
    platform::CheckBox* box = form.AddCheckBox({10, 50, 100, 20}, u"ab");
    platform::Label* label = form.AddLabel({110, 10, 80, 40}, u"あいう");
    for (platform::WindowControl* c : std::initializer_list<platform::WindowControl*>{button, box, label})
      EXPECT_EQ(form.ScaledBounds(*c), platform::ScaleRect(c->Bounds(), dpi)) << dpi;
    EXPECT_EQ(form.ScaledClientSize().width, platform::ScaleLength(200, dpi));
    EXPECT_EQ(form.ScaledClientSize().height, platform::ScaleLength(100, dpi));
  }
}

TEST_F(DialogCaptionFitTest, ACaptionTooLongForItsControlGrowsItRightwardsAndTheWindowWithIt) {
  platform::headless::Config().screenDpi = 144;  // the dialog's 12-pixel font is 18 pixels here
  platform::DialogForm form(SmallDialog());
  platform::Button* button = form.AddButton({10, 10, 80, 30}, u"はい");
  platform::CheckBox* box = form.AddCheckBox({100, 50, 95, 20}, u"ab");
  EXPECT_EQ(form.ScaledClientSize().width, 300);
  // Longer captions: the button outgrows its box but not the window; the check box both.
  button->SetCaption(u"はいはいはい");  // 6 x 18 + 2 x 12 = 132 > 120
  EXPECT_EQ(form.ScaledBounds(*button), (Rect{15, 15, 132, 45}));
  EXPECT_EQ(form.ScaledClientSize().width, 300);
  box->SetCaption(u"あいうえおかき");  // 26 + 7 x 18 + 6 = 158 > 143
  EXPECT_EQ(form.ScaledBounds(*box), (Rect{150, 75, 158, 30}));
  // The design left 7 pixels at this DPI on the right: the grown check box keeps them.
  EXPECT_EQ(form.ScaledClientSize().width, 150 + 158 + 7);
  EXPECT_EQ(form.ScaledClientSize().height, 150);
}

TEST_F(DialogCaptionFitTest, AnAutoSizedLabelTakesItsCaptionInTheScaledFont) {
  platform::headless::Config().screenDpi = 144;
  platform::DialogForm form(SmallDialog());
  platform::Label* label = form.AddLabel({10, 10, 0, 0}, u"あいう");
  label->SetFont(platform::Font{u"ＭＳ Ｐゴシック", 13, 0, platform::clBlack});
  label->SetAutoSize(true);
  // 13 pixels scale to 20 (not 13 x 1.5 = 19.5 per character): the box is the text at 20.
  const Size text = platform::MeasureText(form.ScaledFont(*label), u"あいう");
  EXPECT_EQ(form.ScaledBounds(*label), (Rect{15, 15, text.width, text.height}));
  EXPECT_EQ(text.width, 60);
}

}  // namespace
