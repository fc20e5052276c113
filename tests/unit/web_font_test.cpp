// The page's CSS fonts: Mincho faces fall back to serif, others to sans-serif; style,
// weight and pixel size carry over; a name CSS would need escaped is left out.
#include <gtest/gtest.h>

#include "platform/web/web_font.h"

using platform::Font;
using platform::web::CssFont;

TEST(WebFont, CssFontOfWindowsFaces) {
  struct Case {
    Font font;
    std::u16string css;
  } cases[] = {
      {Font{u"ＭＳ Ｐ明朝", 24, 0}, u"24px \"ＭＳ Ｐ明朝\", serif"},
      {Font{u"ＭＳ ゴシック", 12, platform::kBold}, u"bold 12px \"ＭＳ ゴシック\", sans-serif"},
      {Font{u"MS Mincho", 9, platform::kBold | platform::kItalic}, u"italic bold 9px \"MS Mincho\", serif"},
      {Font{u"Bad\"Face", 10, 0}, u"10px sans-serif"},
      {Font{u"", 0, 0}, u"1px sans-serif"},
  };
  for (const Case& c : cases) EXPECT_EQ(CssFont(c.font), c.css);
}

