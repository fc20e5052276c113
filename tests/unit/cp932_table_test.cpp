// The web build's table-driven code page 932 (platform/web/cp932_table.h) against the headless
// backend's, which is glibc's iconv: they must agree on everything, so that both builds write
// and read the same files and play the same games.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/text.h"
#include "platform/web/cp932_table.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

TEST(Cp932Table, EncodesEveryUnitAsIconvDoes) {
  int differing = 0;
  for (int u = 0; u < 0x10000; ++u) {
    std::u16string text(1, static_cast<char16_t>(u));
    text += u'x';  // a unit after it, as a high surrogate takes one with it
    std::string want = platform::ToAnsi(text);
    std::string got = platform::cp932::Encode(text);
    if (got != want && ++differing <= 10) ADD_FAILURE() << "U+" << std::hex << u << ": " << Hex(got) << " != " << Hex(want);
  }
  EXPECT_EQ(differing, 0);
}

TEST(Cp932Table, DecodesEveryByteAndPairAsIconvDoes) {
  int differing = 0;
  auto check = [&](const std::string& bytes) {
    if (platform::cp932::Decode(bytes) != platform::FromAnsi(bytes) && ++differing <= 10)
      ADD_FAILURE() << Hex(bytes) << ": " << platform::ToUtf8(platform::cp932::Decode(bytes)) << " != "
                    << platform::ToUtf8(platform::FromAnsi(bytes));
  };
  for (int first = 0; first < 256; ++first) {
    check(std::string(1, static_cast<char>(first)));
    for (int second = 0; second < 256; ++second) check({static_cast<char>(first), static_cast<char>(second)});
  }
  EXPECT_EQ(differing, 0);
}

// Longer texts: replacements in the middle of a text, cut characters at its end, surrogates.
TEST(Cp932Table, MixedTextsAsIconvDoes) {
  const std::u16string texts[] = {
      u"四字熟語ぽむらん①～㈱ｶﾀｶﾅ\\~¥‾", u"𠮷野家", u"a\xD800", u"\xD800" u"ab", u"\xDC00" u"ab",
      u"\xD83D\xDE00\xD83D", u"é∥−〜", std::u16string(u"a\0b", 3),
  };
  for (const std::u16string& text : texts) {
    EXPECT_EQ(Hex(platform::cp932::Encode(text)), Hex(platform::ToAnsi(text))) << platform::ToUtf8(text);
    std::string bytes = platform::ToAnsi(text);
    EXPECT_EQ(platform::cp932::Decode(bytes), platform::FromAnsi(bytes)) << Hex(bytes);
  }
  const std::string byteTexts[] = {
      "\x82\xdb\x81", "\x81\x30\x82\xa0", "\x81\x81\x40", "\xfd\xfe\xff\x80\xa0", "\xf0\x40\xf9\xfc\xed\x40\xfa\x40",
  };
  for (const std::string& bytes : byteTexts)
    EXPECT_EQ(platform::cp932::Decode(bytes), platform::FromAnsi(bytes)) << Hex(bytes);
}

}  // namespace
