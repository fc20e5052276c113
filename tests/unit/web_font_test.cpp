// The page's CSS fonts: style, weight and pixel size carry over; the chosen face comes
// first, then Japanese faces of the same kind (Mincho or Gothic, fixed or proportional
// pitch first) and the generic family; a name CSS would need escaped is left out.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/web/web_font.h"

using platform::Font;
using platform::web::CssFont;

TEST(WebFont, CssFontOfWindowsFaces) {
  struct Case {
    Font font;
    std::u16string start;     // up to the first Japanese face behind the chosen one
    std::u16string generic;   // the family the list ends with
  } cases[] = {
      {Font{u"ＭＳ Ｐ明朝", 24, 0}, u"24px \"ＭＳ Ｐ明朝\", \"IPAPMincho\", \"IPAMincho\", ", u", serif"},
      {Font{u"ＭＳ 明朝", 16, 0}, u"16px \"ＭＳ 明朝\", \"IPAMincho\", \"IPAPMincho\", ", u", serif"},
      {Font{u"ＭＳ ゴシック", 12, platform::kBold}, u"bold 12px \"ＭＳ ゴシック\", \"IPAGothic\", \"IPAPGothic\", ",
       u", sans-serif"},
      {Font{u"MS PGothic", 12, 0}, u"12px \"MS PGothic\", \"IPAPGothic\", \"IPAGothic\", ", u", sans-serif"},
      {Font{u"MS Mincho", 9, platform::kBold | platform::kItalic},
       u"italic bold 9px \"MS Mincho\", \"IPAMincho\", \"IPAPMincho\", ", u", serif"},
      {Font{u"Bad\"Face", 10, 0}, u"10px \"IPAGothic\", ", u", sans-serif"},
      {Font{u"", 0, 0}, u"1px \"IPAGothic\", ", u", sans-serif"},
  };
  for (const Case& c : cases) {
    const std::u16string css = CssFont(c.font);
    EXPECT_EQ(css.substr(0, c.start.size()), c.start);
    ASSERT_GE(css.size(), c.generic.size());
    EXPECT_EQ(css.substr(css.size() - c.generic.size()), c.generic);
    // Every face but the generic family is quoted, so no name is read as CSS.
    EXPECT_EQ(std::count(css.begin(), css.end(), u'"') % 2, 0);
  }
}
