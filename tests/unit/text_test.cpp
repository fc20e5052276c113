// Code page and UTF-8 conversions at the file boundary.
#include <gtest/gtest.h>

#include "platform/text.h"

using platform::FromAnsi;
using platform::FromUtf8;
using platform::ToAnsi;
using platform::ToUtf8;

TEST(Text, ShiftJisRoundTrip) {
  struct Case {
    std::u16string text;
    std::string sjis;
  } cases[] = {
      {u"ぽむらん", "\x82\xdb\x82\xde\x82\xe7\x82\xf1"},
      {u"abc", "abc"},
      {u"ＭＳ Ｐ明朝", "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9"},
      {u"々", "\x81\x58"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToAnsi(c.text), c.sjis);
    EXPECT_EQ(FromAnsi(c.sjis), c.text);
  }
}

TEST(Text, UnspellableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(ToAnsi(u"a\u00e9b"), "a?b");  // é is not in code page 932
  EXPECT_EQ(FromAnsi(std::string("\x82", 1)).size(), 1u);  // a cut double-byte character
}

TEST(Text, Utf8RoundTripIncludingSurrogates) {
  std::u16string text = u"四字熟語 \U0001F600";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  EXPECT_EQ(ToUtf8(u"々"), "\xe3\x80\x85");
}
