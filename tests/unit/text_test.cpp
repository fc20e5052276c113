// Code page and UTF-8 conversions at the file boundary.
#include <gtest/gtest.h>

#include "platform/text/text.h"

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

// What is not UTF-8 becomes U+FFFD, one for each byte it cannot use: in particular an
// overlong form never turns into the character it spells (C0 8D would be a carriage
// return, C0 AF a slash).
TEST(Text, MalformedUtf8BecomesReplacementCharacters) {
  struct Case {
    const char* what;
    std::string utf8;
    std::u16string text;
  } cases[] = {
      {"overlong carriage return", "a\xC0\x8D" "b", u"a\uFFFD\uFFFDb"},
      {"overlong slash in three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"surrogate half", "\xED\xA0\x80x", u"\uFFFD\uFFFD\uFFFDx"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"stray continuation byte", "\x80" "a", u"\uFFFDa"},
      {"the least and the greatest of each length", "\xC2\x80\xE0\xA0\x80\xF4\x8F\xBF\xBF",
       u"\u0080\u0800\U0010FFFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(FromUtf8(c.utf8), c.text) << c.what;
}

TEST(Text, Utf8RoundTripIncludingSurrogates) {
  std::u16string text = u"四字熟語 \U0001F600";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  EXPECT_EQ(ToUtf8(u"々"), "\xe3\x80\x85");
}
