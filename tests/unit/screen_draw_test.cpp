// Drawing the next idiom: every entry once per cycle, never one that is on screen, a new
// cycle once all are used, added idioms first when they have priority, a draw that ends
// even when the added file repeats idioms, and how a drawn idiom is dressed (slot, row,
// bars, ball colours and letters).
#include <algorithm>
#include <map>
#include <set>

#include "screen_test_support.h"
#include "store/builtin_idioms.h"

namespace {

using namespace screen_test;

class ScreenDraw : public ScreenFixture {
 protected:
  // Checks every drawn idiom as it is drawn and keeps the drawn texts in order.
  void WatchDraws() {
    observer_.onEvent = [this](const Event& e) {
      if (e.kind != Event::Chosen) return;
      drawn_.push_back(e.idiom);
      // The screen is known once it is made; its first draw happens while it is made.
      if (screen_) CheckDrawn(*screen_, e);
    };
  }

  void CheckDrawn(const TPomuranScrForm& s, const Event& e) {
    const PlayField& f = s.Field();
    const WordPools& p = s.Pools();
    const int slot = e.a, row = e.b;
    // The lowest free slot was taken, and the idiom is on screen once only.
    for (int i = 0; i < slot; ++i) EXPECT_FALSE(f.Slots[i].Idiom.empty()) << "slot " << i << " was free";
    EXPECT_EQ(f.Slots[slot].Idiom, e.idiom);
    EXPECT_EQ(std::count_if(f.Slots.begin(), f.Slots.end(), [&](const IdiomSlot& s) { return s.Idiom == e.idiom; }), 1)
        << Utf8(e.idiom);
    EXPECT_EQ(f.Slots[slot].Row, row);
    EXPECT_EQ(f.NewestSlot, slot);
    EXPECT_EQ(f.NewestRow, row);
    EXPECT_LE(row, f.TopRow + 1);
    EXPECT_EQ(Controls().MeaningLabels[slot]->Top(), s.Geometry().wellInside.top + 50 * (f.TopRow - row));

    // Bars carry the entry's texts followed by one space.
    const IdiomEntry* entry = nullptr;
    for (const auto& pool : {&p.BuiltinIdioms, &p.AddedIdioms})
      for (const IdiomEntry& candidate : *pool)
        if (candidate.Idiom == e.idiom && candidate.Meaning + u" " == Controls().MeaningLabels[slot]->Caption()) entry = &candidate;
    ASSERT_NE(entry, nullptr) << Utf8(e.idiom);
    EXPECT_EQ(Controls().ReadingLabels[slot]->Caption(), entry->Reading + u" ");

    // Ball pictures are the colour's template; letters black on yellow and green.
    for (int k = 0; k < 4; ++k) {
      const int colour = f.Slots[slot].BallColours[k];
      ASSERT_GE(colour, 0);
      ASSERT_LE(colour, 3);
      EXPECT_EQ(Controls().BallImages[slot][k]->Picture(), s.ImgBall[colour]->Picture());
      const auto* letter = Controls().LetterLabels[slot][k];
      EXPECT_EQ(letter->Caption(), e.idiom.substr(k, 1) + u" ");
      EXPECT_EQ(letter->GetFont().color, colour == 0 || colour == 2 ? platform::clBlack : platform::clWhite);
      // The letters wait hidden; the observer hears of the draw after the whole step, by
      // when one of them may already be falling.
      const bool falling = f.BallInPlay && f.FallSlot == slot && f.FallIndex == k;
      EXPECT_EQ(letter->Visible(), falling);
    }
  }

  // Runs until `count` idioms were drawn.
  void RunUntilDrawn(size_t count, int maxTicks) {
    RunUntil([&] { return drawn_.size() >= count; }, maxTicks);
  }

  std::vector<std::u16string> drawn_;
};

std::vector<std::u16string> Sorted(std::vector<std::u16string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(ScreenDraw, EachBuiltinIdiomOncePerCycleThenANewCycle) {
  WatchDraws();
  TPomuranScrForm& s = Start(11);
  RunUntilDrawn(200, 100000);
  ASSERT_GE(drawn_.size(), 200u);

  std::vector<std::u16string> table;
  for (int i = 0; i < kBuiltinIdiomCount; ++i) table.push_back(BuiltinIdiom(i).Idiom);
  std::vector<std::u16string> firstCycle(drawn_.begin(), drawn_.begin() + kBuiltinIdiomCount);
  EXPECT_EQ(Sorted(firstCycle), Sorted(table));

  // The new cycle may draw any entry again that is not on screen.
  std::set<std::u16string> second(drawn_.begin() + kBuiltinIdiomCount, drawn_.end());
  EXPECT_EQ(second.size(), drawn_.size() - kBuiltinIdiomCount);
  EXPECT_LE(s.Pools().BuiltinUsedCount, 30);
}

TEST_F(ScreenDraw, AddedIdiomsWithPriorityComeFirstInRandomOrder) {
  const std::vector<std::string> added = {"壱弐参四", "伍六七八", "九拾百千"};
  std::vector<std::u16string> addedU;
  for (const auto& a : added) addedU.push_back(U(a));
  WriteAddedIdioms(added);
  WriteSettings({"[TuikaJukugo]", "Yusen=1"});

  std::set<std::vector<std::u16string>> orders;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    screen_.reset();
    platform::headless::ResetClock();
    drawn_.clear();
    WatchDraws();
    TPomuranScrForm& s = Start(seed);
    EXPECT_TRUE(s.Pools().PriorityActive);
    RunUntilDrawn(3 + kBuiltinIdiomCount + 5, 200000);
    ASSERT_GE(drawn_.size(), 3u + kBuiltinIdiomCount);

    std::vector<std::u16string> first(drawn_.begin(), drawn_.begin() + 3);
    EXPECT_EQ(Sorted(first), Sorted(addedU));
    orders.insert(first);
    // The rest of the cycle runs over all 173 entries, of which the added are used.
    std::vector<std::u16string> cycle(drawn_.begin(), drawn_.begin() + 3 + kBuiltinIdiomCount);
    EXPECT_EQ(std::set<std::u16string>(cycle.begin(), cycle.end()).size(), cycle.size());
  }
  EXPECT_GE(orders.size(), 2u);
}

TEST_F(ScreenDraw, WithoutPriorityAddedIdiomsMixWithBuiltinOnes) {
  WriteAddedIdioms({"壱弐参四", "伍六七八", "九拾百千"});
  WriteSettings({"[TuikaJukugo]", "Yusen=0"});
  WatchDraws();
  TPomuranScrForm& s = Start(4);
  EXPECT_FALSE(s.Pools().PriorityActive);
  RunUntilDrawn(3 + kBuiltinIdiomCount, 200000);
  ASSERT_GE(drawn_.size(), 3u + kBuiltinIdiomCount);
  // All 173 entries once in the first cycle, the added ones somewhere in it.
  std::set<std::u16string> cycle(drawn_.begin(), drawn_.begin() + 3 + kBuiltinIdiomCount);
  EXPECT_EQ(cycle.size(), 3u + kBuiltinIdiomCount);
  EXPECT_EQ(cycle.count(U("伍六七八")), 1u);
}

TEST_F(ScreenDraw, PriorityNeedsAtLeastOneValidAddedIdiom) {
  WriteSjisLines(U(userDir_ + "/追加問題.txt"), std::vector<std::string>(15, "見出し"));
  WriteSettings({"[TuikaJukugo]", "Yusen=1"});
  TPomuranScrForm& s = Start(4);
  EXPECT_EQ(s.Pools().AddedCount, 0);
  EXPECT_FALSE(s.Pools().PriorityActive);
}

// An added file that repeats an idiom (or a built-in one) can leave every unused entry
// equal to an idiom on screen; the draw must still end and never put one twice on screen.
TEST_F(ScreenDraw, DrawEndsWhenTheAddedFileRepeatsIdioms) {
  const std::string builtin = Utf8(BuiltinIdiom(0).Idiom);
  struct Case {
    const char* name;
    std::vector<std::string> added;
    const char* yusen;
  } cases[] = {
      {"one idiom repeated, priority", {"壱弐参四", "壱弐参四", "壱弐参四", "壱弐参四"}, "1"},
      {"repeats a built-in, priority", {builtin, builtin, "壱弐参四", "壱弐参四"}, "1"},
      {"repeats without priority", {"壱弐参四", "壱弐参四", builtin}, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen_.reset();
    platform::headless::ResetClock();
    drawn_.clear();
    WatchDraws();
    WriteAddedIdioms(c.added);
    WriteSettings({"[TuikaJukugo]", std::string("Yusen=") + c.yusen});
    Start(21);
    // Enough idioms for several cycles of the small added pool and one of the table.
    RunUntilDrawn(400, 400000);
    EXPECT_GE(drawn_.size(), 400u);
    if (std::string(c.yusen) == "1") {
      std::set<std::u16string> addedTexts;
      for (const auto& a : c.added) addedTexts.insert(U(a));
      EXPECT_EQ(addedTexts.count(drawn_[0]), 1u) << "the first draw is an added idiom";
    }
  }
}

}  // namespace
