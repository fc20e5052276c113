// The built-in idiom table: its order (draw values name entries), the shape of every text
// and that every text survives the trip to the code page the labels are drawn in.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/text/text.h"
#include "store/builtin_idioms.h"

namespace {

std::string Show(const std::u16string& text) { return platform::ToUtf8(text); }

bool IsKanji(char16_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF); }
bool IsHiragana(char16_t c) { return c >= 0x3041 && c <= 0x3096; }

// Entry numbers (counting from 1) whose text has the given length, in table order.
template <typename Field>
std::vector<int> EntriesWithLength(Field field, size_t length) {
  std::vector<int> numbers;
  for (int d = 0; d < kBuiltinIdiomCount; ++d) {
    if ((BuiltinIdiom(d).*field).size() == length) numbers.push_back(d + 1);
  }
  return numbers;
}

}  // namespace

TEST(BuiltinIdioms, DrawValuesNameEntriesInStoredOrder) {
  struct Case {
    int draw;
    std::u16string idiom, reading, meaning;
  } cases[] = {
      {0, u"挙措進退", u"きょそしんたい", u"日常の立ち居振る舞いや身のこなし。"},
      {13, u"月下氷人", u"げっかひょうじん", u"男女の縁を取り持つ人。媒酌人のたとえ。"},
      {51, u"孤立無援", u"こりつむえん", u"仲間がなく、ひとりぼっちで、周囲から何の助けも得られないこと。"},
      {99, u"焼肉定食", u"やきにくていしょく", u"焼いた肉に飯と汁物などを添えた定食。弱肉強食をもじった言葉遊び。"},
      {100, u"水戸黄門", u"みとこうもん", u"水戸藩主徳川光圀の通称。「黄門」は中納言の唐名。"},
      {169, u"晴耕雨読", u"せいこううどく", u"晴れた日は田畑を耕し、雨の日は家で読書をすること。悠々自適の生活のたとえ。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    const IdiomEntry& entry = BuiltinIdiom(c.draw);
    EXPECT_EQ(Show(entry.Idiom), Show(c.idiom));
    EXPECT_EQ(Show(entry.Reading), Show(c.reading));
    EXPECT_EQ(Show(entry.Meaning), Show(c.meaning));
  }
}

TEST(BuiltinIdioms, EveryIdiomIsFourKanjiOrIterationMarks) {
  std::vector<int> with_iteration_mark;
  for (int d = 0; d < kBuiltinIdiomCount; ++d) {
    const std::u16string& idiom = BuiltinIdiom(d).Idiom;
    SCOPED_TRACE(Show(idiom));
    ASSERT_EQ(idiom.size(), 4u);
    // The mark repeats the character before it, so it can never be the first ball.
    EXPECT_TRUE(IsKanji(idiom[0]));
    for (char16_t c : idiom) EXPECT_TRUE(IsKanji(c) || c == u'々');
    if (idiom.find(u'々') != std::u16string::npos) with_iteration_mark.push_back(d + 1);
  }
  EXPECT_EQ(with_iteration_mark, (std::vector<int>{18, 62, 70, 133, 142, 148, 153, 156}));
}

TEST(BuiltinIdioms, ReadingsAreHiraganaOfFiveToTenCharacters) {
  for (int d = 0; d < kBuiltinIdiomCount; ++d) {
    const std::u16string& reading = BuiltinIdiom(d).Reading;
    SCOPED_TRACE(Show(reading));
    EXPECT_GE(reading.size(), 5u);
    EXPECT_LE(reading.size(), 10u);
    EXPECT_TRUE(std::all_of(reading.begin(), reading.end(), IsHiragana));
  }
  EXPECT_EQ(EntriesWithLength(&IdiomEntry::Reading, 10), (std::vector<int>{11, 63, 153}));
}

TEST(BuiltinIdioms, MeaningsAreJapaneseProseOfFourteenToThirtyEightCharacters) {
  for (int d = 0; d < kBuiltinIdiomCount; ++d) {
    const std::u16string& meaning = BuiltinIdiom(d).Meaning;
    SCOPED_TRACE(Show(meaning));
    EXPECT_GE(meaning.size(), 14u);
    EXPECT_LE(meaning.size(), 38u);
    // Full-width prose only: no half-width letters, digits, spaces or kana, which would
    // break the look of the bar (the screen appends its own half-width space).
    for (char16_t c : meaning) {
      EXPECT_TRUE(c >= 0x3000 && !(c >= 0xFF61 && c <= 0xFF9F)) << "unit " << static_cast<int>(c);
    }
  }
  EXPECT_EQ(EntriesWithLength(&IdiomEntry::Meaning, 38), (std::vector<int>{146}));
  EXPECT_EQ(EntriesWithLength(&IdiomEntry::Meaning, 14), (std::vector<int>{49, 87}));
}

TEST(BuiltinIdioms, AllIdiomsDiffer) {
  std::set<std::u16string> seen;
  for (int d = 0; d < kBuiltinIdiomCount; ++d) {
    EXPECT_TRUE(seen.insert(BuiltinIdiom(d).Idiom).second) << Show(BuiltinIdiom(d).Idiom);
  }
}

// The labels and balls draw these texts in the ANSI code page (Shift-JIS); a character
// outside it would show as '?'.
TEST(BuiltinIdioms, EveryTextSurvivesShiftJis) {
  for (int d = 0; d < kBuiltinIdiomCount; ++d) {
    const IdiomEntry& entry = BuiltinIdiom(d);
    for (const std::u16string* text : {&entry.Idiom, &entry.Reading, &entry.Meaning}) {
      EXPECT_EQ(Show(platform::FromAnsi(platform::ToAnsi(*text))), Show(*text));
    }
  }
}

TEST(BuiltinIdioms, FillReplacesThePoolWithTheTableInOrder) {
  std::vector<IdiomEntry> pool{{u"古い熟語", u"ふるいじゅくご", u"前の内容は消える。"}};
  FillBuiltinIdioms(pool);
  ASSERT_EQ(pool.size(), static_cast<size_t>(kBuiltinIdiomCount));
  for (int d = 0; d < kBuiltinIdiomCount; ++d) {
    EXPECT_EQ(pool[d].Idiom, BuiltinIdiom(d).Idiom);
    EXPECT_EQ(pool[d].Reading, BuiltinIdiom(d).Reading);
    EXPECT_EQ(pool[d].Meaning, BuiltinIdiom(d).Meaning);
  }
}

TEST(BuiltinIdioms, IndexOutsideTheTableThrows) {
  for (int index : {-1, kBuiltinIdiomCount, 1000}) {
    EXPECT_THROW(BuiltinIdiom(index), std::out_of_range) << index;
  }
}
