// The one-byte font style file "record.dat".
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system/files.h"
#include "platform/text/text.h"
#include "store/font_style.h"

namespace {

// Exercises reading and writing the style byte against real files, in a temporary folder made for
// each test and removed after it.
class FontStyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/font_style_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder_ = platform::FromUtf8(tmpl);
  }
  void TearDown() override { std::system(("rm -rf " + platform::ToUtf8(folder_)).c_str()); }
  std::u16string folder_;
};

TEST_F(FontStyleTest, ReadsTheFirstByte) {
  EXPECT_FALSE(store::ReadFontStyle(folder_).has_value());  // missing: style unknown
  // An empty file gives style 0, unlike a missing one, which gives no value. Only the low four
  // bits are kept: 0xf2 is 1111 0010, which leaves 2.
  struct Case {
    std::string bytes;
    uint8_t style;
  } cases[] = {
      {"", 0},               // empty: regular
      {"\x01", 1},           // bold
      {"\x0f", 15},          // all four
      {"\x06rest", 6},       // only the first byte counts
      {"\xf2", 2},           // the unused high bits are dropped
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::WriteFileBytes(folder_ + u"\\record.dat", c.bytes));
    EXPECT_EQ(store::ReadFontStyle(folder_), std::optional<uint8_t>(c.style)) << c.bytes;
  }
}

TEST_F(FontStyleTest, WritingReplacesTheFileWithOneByte) {
  // Starts with three bytes, so a write that failed to truncate would leave 09 03 03.
  ASSERT_TRUE(platform::WriteFileBytes(store::FontStylePath(folder_), "\x03\x03\x03"));
  ASSERT_TRUE(store::WriteFontStyle(folder_, 0x09));
  std::string bytes;
  ASSERT_TRUE(platform::ReadFileBytes(folder_ + u"\\record.dat", bytes));
  EXPECT_EQ(bytes, "\x09");
  // Writing does not create a missing folder; it reports failure.
  EXPECT_FALSE(store::WriteFontStyle(folder_ + u"\\missing", 1));
}

}  // namespace
