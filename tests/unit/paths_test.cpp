// Joining the core's relative paths to the desktop's folders with the backend's delimiter,
// and the stand-in faces for the design's Windows faces.
#include <gtest/gtest.h>

#include "platform/system/paths.h"
#include "platform/text/face_fallbacks.h"

namespace {

TEST(Paths, JoinPathWritesOneDelimiterOfTheBackend) {
  struct Case {
    std::u16string folder, rest;
    char16_t separator;
    std::u16string joined;
  } cases[] = {
      {u"C:\\Windows\\", u"PomuranScrData\\Haikei.bmp", u'\\', u"C:\\Windows\\PomuranScrData\\Haikei.bmp"},
      {u"C:\\Users\\a\\PomuRanScrData", u"Settei.ini", u'\\', u"C:\\Users\\a\\PomuRanScrData\\Settei.ini"},
      {u"/usr/share/pomuran-saver/", u"PomuranScrData\\Shutugen.wav", u'/',
       u"/usr/share/pomuran-saver/PomuranScrData/Shutugen.wav"},
      {u"/home/a/.config/pomuran-saver", u"追加問題.txt", u'/', u"/home/a/.config/pomuran-saver/追加問題.txt"},
      // A folder the desktop wrote with the other delimiter keeps it; no second one is added.
      {u"/tmp/x\\", u"record.dat", u'/', u"/tmp/x\\record.dat"},
      {u"", u"PomuranScrData\\ReadMe.txt", u'/', u"PomuranScrData/ReadMe.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::JoinPathWith(c.folder, c.rest, c.separator), c.joined);
  // The headless backend writes paths the Windows way.
  EXPECT_EQ(platform::JoinPath(u"C:\\a", u"b\\c.txt"), u"C:\\a\\b\\c.txt");
  EXPECT_EQ(platform::FolderOfPath(u"/tmp/x/b.scr"), u"/tmp/x\\");
}

TEST(FaceFallbacks, AFaceOfTheSameKindStandsIn) {
  struct Case {
    std::u16string face, first, second;
    bool mincho;
  } cases[] = {
      {u"ＭＳ Ｐ明朝", u"IPAPMincho", u"IPAMincho", true},
      {u"ＭＳ 明朝", u"IPAMincho", u"IPAPMincho", true},
      {u"ＭＳ Ｐゴシック", u"IPAPGothic", u"IPAGothic", false},
      {u"MS Gothic", u"IPAGothic", u"IPAPGothic", false},
      {u"Arial", u"IPAGothic", u"IPAPGothic", false},  // not a Mincho face: Gothic
  };
  for (const Case& c : cases) {
    const std::vector<std::u16string> faces = platform::FaceFallbacks(c.face);
    ASSERT_GE(faces.size(), 3u);
    EXPECT_EQ(faces[0], c.first);
    EXPECT_EQ(faces[1], c.second);
    EXPECT_EQ(platform::KindOfFace(c.face).mincho, c.mincho);
    for (const std::u16string& face : faces) {
      EXPECT_NE(face, c.face);
      // A Gothic face never stands in for a Mincho one, nor the other way round.
      EXPECT_EQ(platform::KindOfFace(face).mincho, c.mincho);
    }
  }
}

}  // namespace
