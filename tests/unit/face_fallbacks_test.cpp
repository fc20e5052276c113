// The installed Japanese faces that stand in for the design's Windows faces: Mincho for
// Mincho, Gothic for the rest, proportional first for a proportional face.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/face_fallbacks.h"

using platform::FallbackFaces;

TEST(FaceFallbacks, WindowsFacesGetStandInsOfTheirKind) {
  const struct {
    std::u16string face, first, second, third;
  } cases[] = {
      {u"ＭＳ Ｐ明朝", u"IPAPMincho", u"IPAMincho", u"Noto Serif CJK JP"},
      {u"ＭＳ 明朝", u"IPAMincho", u"IPAPMincho", u"Noto Serif CJK JP"},
      {u"ＭＳ Ｐゴシック", u"IPAPGothic", u"IPAGothic", u"Noto Sans CJK JP"},
      {u"ＭＳ ゴシック", u"IPAGothic", u"IPAPGothic", u"Noto Sans CJK JP"},
      {u"MS PMincho", u"IPAPMincho", u"IPAMincho", u"Noto Serif CJK JP"},
      {u"メイリオ", u"IPAGothic", u"IPAPGothic", u"Noto Sans CJK JP"},
      {u"", u"IPAGothic", u"IPAPGothic", u"Noto Sans CJK JP"},
  };
  for (const auto& c : cases) {
    const std::vector<std::u16string> faces = FallbackFaces(c.face);
    ASSERT_GE(faces.size(), 3u);
    EXPECT_EQ(faces[0], c.first);
    EXPECT_EQ(faces[1], c.second);
    EXPECT_EQ(faces[2], c.third);
  }
}

TEST(FaceFallbacks, EveryListReachesTakaoAndVlAndLeavesTheFaceOut) {
  for (const std::u16string face : {u"ＭＳ Ｐ明朝", u"IPAMincho", u"VL Gothic", u"TakaoPGothic"}) {
    const std::vector<std::u16string> faces = FallbackFaces(face);
    auto has = [&](const std::u16string& part) {
      return std::any_of(faces.begin(), faces.end(), [&](const std::u16string& f) { return f.find(part) == 0; });
    };
    EXPECT_EQ(std::find(faces.begin(), faces.end(), face), faces.end());
    // Takao and VL Gothic stand in where neither IPA nor Noto is installed.
    EXPECT_TRUE(has(u"Takao"));
    EXPECT_TRUE(has(u"VL "));
  }
}
