// How a form paints its controls: in z-order over the form colour, and a control that
// covers a repainted area opaquely hides everything beneath it there. The frame must be the
// same as painting every layer, whichever area is repainted.
#include <gtest/gtest.h>

#include <memory>

#include "platform/forms/canvas.h"
#include "platform/base/colors.h"
#include "platform/forms/form.h"
#include "platform/headless/headless_display.h"

namespace {

using platform::Bitmap;
using platform::Color;
using platform::Form;
using platform::Rect;

std::shared_ptr<const Bitmap> Solid(int w, int h, Color c) { return std::make_shared<Bitmap>(w, h, c); }

class FormPaint : public testing::Test {
 protected:
  FormPaint() : form_(platform::FormStyle{}) {
    form_.SetBounds(Rect{0, 0, 100, 60});
    form_.SetBackgroundColor(platform::clRed);
    form_.Show();
  }
  Color Pixel(int x, int y) { return platform::headless::FrameOf(form_).At(x, y); }
  Form form_;
};

// A picture below the cover, the cover (configured per case), and a keyed ball on top
// that moves, so the second frame repaints only small areas inside the cover.
TEST_F(FormPaint, WhatACoverHidesDependsOnHowItPaints) {
  struct Case {
    const char* name;
    bool stretch, keyed, visible;
    int pictureW, pictureH;  // the cover's picture; the cover is always 100 x 60
    bool showsBelow;           // at (70, 40), where the lower picture lies
    Color expectedPlain;       // at (15, 15), where the ball was before it moved
    Color expectedBeside;      // at (95, 55): inside the cover, outside a small picture
  } cases[] = {
      {"stretched picture", true, false, true, 10, 10, false, platform::clBlue, platform::clBlue},
      {"picture at its own size", false, false, true, 100, 60, false, platform::clBlue, platform::clBlue},
      {"smaller picture, unstretched", false, false, true, 80, 50, false, platform::clBlue, platform::clRed},
      {"colour-keyed picture", true, true, true, 10, 10, true, platform::clRed, platform::clRed},
      {"hidden picture", true, false, false, 10, 10, true, platform::clRed, platform::clRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form form{platform::FormStyle{}};
    form.SetBounds(Rect{0, 0, 100, 60});
    form.SetBackgroundColor(platform::clRed);
    auto* below = form.AddPicture();
    below->SetBounds(Rect{60, 30, 20, 20});
    below->SetPicture(Solid(20, 20, platform::clGreen));
    auto* cover = form.AddPicture();
    cover->SetBounds(Rect{0, 0, 100, 60});
    cover->SetStretch(c.stretch);
    // A keyed cover is all key colour, so everything beneath shows through it.
    cover->SetPicture(Solid(c.pictureW, c.pictureH, c.keyed ? platform::clBlack : platform::clBlue));
    cover->SetTransparent(c.keyed, platform::clBlack);
    cover->SetVisible(c.visible);
    auto* ball = form.AddPicture();
    ball->SetBounds(Rect{10, 10, 10, 10});
    ball->SetPicture(Solid(10, 10, platform::clYellow));
    form.Show();

    for (int frame = 0; frame < 2; ++frame) {
      SCOPED_TRACE(frame == 0 ? "whole form painted" : "after small repaints");
      const Bitmap& pixels = platform::headless::FrameOf(form);
      const Color belowColour = frame == 0 ? platform::clGreen : platform::clLime;
      EXPECT_EQ(pixels.At(70, 40), c.showsBelow ? belowColour : platform::clBlue);
      EXPECT_EQ(pixels.At(95, 55), c.expectedBeside);
      EXPECT_EQ(pixels.At(ball->Left() + 5, ball->Top() + 5), platform::clYellow);
      // Where the ball was before the move, the cover (or what it lets through) is back.
      EXPECT_EQ(pixels.At(15, 15), frame == 0 ? platform::clYellow : c.expectedPlain);
      ball->MoveTo(30, 35);  // a small repaint inside the cover
      below->SetPicture(Solid(20, 20, platform::clLime));  // a repaint inside the cover, beneath it
    }
  }
}

TEST_F(FormPaint, OpaqueLabelHidesWhatIsBeneathItButATransparentOneDoesNot) {
  auto* picture = form_.AddPicture();
  picture->SetBounds(Rect{0, 0, 100, 60});
  picture->SetPicture(Solid(100, 60, platform::clBlue));
  auto* opaque = form_.AddLabel();
  opaque->SetAutoSize(false);
  opaque->SetBounds(Rect{0, 0, 50, 20});
  opaque->SetBackground(false, platform::clPurple);
  auto* clear = form_.AddLabel();
  clear->SetAutoSize(false);
  clear->SetBounds(Rect{50, 0, 50, 20});
  clear->SetBackground(true);
  EXPECT_EQ(Pixel(25, 10), platform::clPurple);
  EXPECT_EQ(Pixel(75, 10), platform::clBlue);
  // A repaint inside each label alone.
  opaque->SetBackground(false, platform::clTeal);
  clear->SetBackground(true, platform::clTeal);
  EXPECT_EQ(Pixel(25, 10), platform::clTeal);
  EXPECT_EQ(Pixel(75, 10), platform::clBlue);
}

// A hidden auto-sized label without a caption takes its size when it is shown, and the
// size is painted: an opaque label shows its one line of background at once.
TEST_F(FormPaint, AHiddenEmptyLabelIsSizedWhenShown) {
  const platform::Font font{u"ＭＳ Ｐゴシック", 16, 0, platform::clGreen};
  const int lineHeight = platform::MeasureText(font, u" ").height;
  ASSERT_GT(lineHeight, 0);
  auto* label = form_.AddLabel();
  label->SetVisible(false);
  label->SetBackground(false, platform::clSilver);
  label->SetBounds(Rect{10, 10, 0, 0});
  label->SetFont(font);
  EXPECT_EQ(label->Height(), 0);  // not measured while hidden
  label->SetVisible(true);
  EXPECT_EQ(label->Bounds(), (Rect{10, 10, 0, lineHeight}));
  // With a caption it is measured at once, hidden or not, and keeps its size when hidden.
  label->SetCaption(u"曲名");
  const Rect captioned = label->Bounds();
  EXPECT_GT(captioned.width, 0);
  label->SetVisible(false);
  label->SetCaption(u"もっと長い曲名");
  EXPECT_GT(label->Width(), captioned.width);
  EXPECT_EQ(Pixel(10, 10 + lineHeight / 2), platform::clRed);  // hidden: the form shows
  label->SetVisible(true);
  EXPECT_EQ(Pixel(10, 10 + lineHeight / 2), platform::clSilver);
  // A label no longer auto-sized keeps the size it was given when shown.
  auto* fixed = form_.AddLabel();
  fixed->SetVisible(false);
  fixed->SetBounds(Rect{0, 40, 30, 7});
  fixed->SetFont(font);
  fixed->SetAutoSize(false);
  fixed->SetVisible(true);
  EXPECT_EQ(fixed->Bounds(), (Rect{0, 40, 30, 7}));
}

}  // namespace
