// Splitting the screen saver's command line as the system does: the program's name, blanks,
// quotes and backslashes before quotes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/command_line.h"

namespace {

TEST(CommandLine, SplitsAsTheSystemDoes) {
  const struct {
    std::u16string line;
    std::vector<std::u16string> arguments;
  } cases[] = {
      {u"\"C:\\Program Files\\ぽむらん.scr\" /s", {u"/s"}},
      {u"C:\\WINDOWS\\ぽむらん.scr /p 1234", {u"/p", u"1234"}},
      {u"ぽむらん.scr /c:656", {u"/c:656"}},
      {u"ぽむらん.scr", {}},
      {u"ぽむらん.scr   \t ", {}},
      {u"\"ぽむらん.scr\"/s", {u"/s"}},                 // the quoted name ends at its quote
      {u"a\\\"b.scr /s", {u"/s"}},                      // no escapes in the name
      {u"x.scr \"abc\" d e", {u"abc", u"d", u"e"}},
      {u"x.scr a\\\\b d\"e f\"g h", {u"a\\\\b", u"de fg", u"h"}},
      {u"x.scr a\\\\\\\"b c d", {u"a\\\"b", u"c", u"d"}},
      {u"x.scr a\\\\\\\\\"b c\" d e", {u"a\\\\b c", u"d", u"e"}},
      {u"x.scr \"\"", {u""}},
      {u"x.scr \"a\"\"b\"", {u"a\"b"}},
      {u"x.scr \"\"\"a\"\"\"", {u"\"a\""}},
      {u"x.scr  /s\t/a ", {u"/s", u"/a"}},
      {u"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    EXPECT_EQ(platform::CommandLineArguments(c.line), c.arguments);
  }
}

}  // namespace
