// Names of files uploaded to the page: only the last part of a path, nothing Windows
// refuses, and nothing at all for names that would point at a folder.
#include <gtest/gtest.h>

#include "platform/web/upload_name.h"

TEST(UploadFileName, KeepsOnlyASafeLastPart) {
  const struct {
    std::u16string given, kept;
  } cases[] = {
      {u"夕焼け.jpg", u"夕焼け.jpg"},
      {u"..\\..\\Settei.ini", u"Settei.ini"},
      {u"../../x.png", u"x.png"},
      {u"C:\\pics\\a:b?.bmp", u"ab.bmp"},
      {u"tab\there.png", u"tabhere.png"},
      {u"name. . ", u"name"},
      {u"..", u""},
      {u"pics/", u""},
      {u"???", u""},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::web::UploadFileName(c.given), c.kept);
}
