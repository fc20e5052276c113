// The fall: which waiting character is dropped next, where it enters, how it hops
// sideways past stacks, where it lands and how long that takes. Each test runs whole
// games at a few screen heights and checks every drop and every tick of the fall timer.
#include <set>

#include "screen_test_support.h"

namespace {

using namespace screen_test;

class ScreenFall : public ScreenFixture {
 protected:
  struct Size {
    int w, h;
  };
  // Deep, shallow and the lowest well (two rows): shallow wells fill to the top often.
  static constexpr Size kSizes[] = {{1024, 768}, {640, 300}, {640, 150}};

  void Restart(const Size& size, uint64_t seed) {
    screen_.reset();
    platform::headless::ResetClock();
    observer_.events.clear();
    observer_.onEvent = nullptr;
    SetScreenSize(size.w, size.h);
  }

  static bool Pending(const PlayField& f, int slot, int k) { return f.Slots[slot].LetterStates[k] == LetterState::Waiting; }
};

TEST_F(ScreenFall, EveryDropFollowsThePickRules) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
    Restart(size, 0);
    int drops = 0, heldDrops = 0;
    std::set<int> entryColumns, offTarget;
    observer_.onEvent = [&](const Event& e) {
      if (e.kind != Event::Dropped || !screen_) return;
      const PlayField& f = screen_->Field();
      const int a = e.a, k = e.b, b = e.c;
      ++drops;
      entryColumns.insert(b);
      if (b != k) offTarget.insert(k);
      // The character was pending and is now the one in motion, in the entry row.
      EXPECT_FALSE(Controls().LetterLabels[a][k]->Caption().empty());
      EXPECT_TRUE(Controls().LetterLabels[a][k]->Visible());
      EXPECT_TRUE(Controls().BallImages[a][k]->Visible());
      EXPECT_EQ(f.FallSlot, a);
      EXPECT_EQ(f.FallIndex, k);
      EXPECT_EQ(f.FallRow, f.TopRow + 1);
      EXPECT_EQ(f.FallColumn, b);
      EXPECT_EQ(PosOf(FallingBall()), CellPosition(f.TopRow + 1, b));
      EXPECT_EQ(PosOf(FallingLabel()), (Pos{FallingBall().Left() + 6, FallingBall().Top() + 10}));
      // No lower idiom still waits for this column.
      for (size_t i = 0; i < f.Slots.size(); ++i) {
        if (static_cast<int>(i) != a && f.Slots[i].Row < f.Slots[a].Row) {
          EXPECT_FALSE(Pending(f, static_cast<int>(i), k)) << "slot " << i << " is lower and waits for column " << k;
        }
      }
      // The newest idiom's characters wait while it is held in the entry row.
      EXPECT_LE(f.Slots[a].Row, f.TopRow);
      if (f.NewestRow > f.TopRow) {
        EXPECT_NE(a, f.NewestSlot);
        ++heldDrops;
      }
    };
    Start(size.w * 7 + size.h);
    for (int i = 0; i < 20000; ++i) Tick();
    EXPECT_GT(drops, 300);
    EXPECT_GT(heldDrops, 0) << "the held newest idiom was never seen";
    EXPECT_EQ(entryColumns.size(), 4u);
    EXPECT_EQ(offTarget.size(), 4u);
  }
}

// Before each tick of the fall timer the next column is worked out from the rule: hop
// past every column between the ball and its target whose stack reaches two rows below
// the ball (in the entry row: whose top row is taken), be over the target at the latest
// two rows above the idiom's row, then fall one row or land.
TEST_F(ScreenFall, SidewaysHopsAndLandingsFollowTheRule) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
    Restart(size, 0);
    TPomuranScrForm& s = Start(size.w + size.h * 3);
    const PlayField& f = s.Field();
    int hops = 0, snaps = 0, straight = 0, checkedTicks = 0;
    for (int i = 0; i < 20000; ++i) {
      if (!(s.Timer1->Enabled() && f.BallInPlay)) {
        Tick();
        continue;
      }
      const int row = f.FallRow, column = f.FallColumn, k = f.FallIndex, slot = f.FallSlot;
      const int target = f.Slots[slot].Row, top = f.TopRow;
      auto occupied = [&](int r, int c) { return r >= 0 && f.Cells[r][c].Occupied(); };
      auto blocked = [&](int c) { return occupied(row - 2, c) || (row == top + 1 && occupied(top, c)); };
      int next = column;
      if (column < k) {
        for (int c = column; c < k; ++c)
          if (blocked(c)) next = c + 1;
      } else {
        for (int c = column; c > k; --c)
          if (blocked(c)) next = c - 1;
      }
      if (next != column) ++hops;
      if (row == target + 2 || (row == top + 1 && target == top)) {
        if (next != k) ++snaps;
        next = k;
      }
      if (column == k) ++straight;
      const bool falls = row > 0 && !occupied(row - 1, next);
      const size_t before = observer_.events.size();

      ASSERT_TRUE(Tick());
      ++checkedTicks;
      if (falls) {
        ASSERT_TRUE(f.BallInPlay);
        EXPECT_EQ(f.FallRow, row - 1);
        EXPECT_EQ(f.FallColumn, next);
        EXPECT_EQ(PosOf(FallingBall()), CellPosition(row - 1, next));
        EXPECT_EQ(PosOf(FallingLabel()), (Pos{FallingBall().Left() + 6, FallingBall().Top() + 10}));
      } else {
        // It lands in its idiom's row and its own column, nowhere else.
        ASSERT_GT(observer_.events.size(), before);
        const Event& landed = observer_.events[before];
        ASSERT_EQ(landed.kind, Event::Landed);
        EXPECT_EQ(landed.a, slot);
        EXPECT_EQ(landed.b, k);
        EXPECT_EQ(landed.c, target);
        EXPECT_EQ(landed.d, k);
        EXPECT_EQ(row, target);
        EXPECT_EQ(next, k);
        const TMap& cell = f.Cells[target][k];
        EXPECT_EQ(cell.WordSlot, slot);
        EXPECT_EQ(cell.LetterIndex, k);
        EXPECT_EQ(cell.Letter, f.Slots[slot].Idiom.substr(k, 1) + u" ");
        EXPECT_EQ(PosOf(*Controls().BallImages[slot][k]), CellPosition(target, k));
      }
      if (HasFailure()) return;
    }
    EXPECT_GT(checkedTicks, 3000);
    EXPECT_GT(hops, 0) << "no sideways hop happened";
    EXPECT_GT(snaps, 0);
    EXPECT_GT(straight, 0);
  }
}

TEST_F(ScreenFall, ABallNeedsOneTickPerRowPlusOneToLand) {
  WriteSettings({"[Settei]", "BallSpeed=2"});
  TPomuranScrForm& s = Start(8);
  const int top = s.Field().TopRow;
  uint64_t dropTime = 0;
  int checked = 0;
  observer_.onEvent = [&](const Event& e) {
    if (e.kind == Event::Dropped) dropTime = e.time;
    if (e.kind == Event::Landed) {
      EXPECT_EQ(e.time - dropTime, static_cast<uint64_t>(top + 2 - e.c) * 300) << "row " << e.c;
      ++checked;
    }
  };
  dropTime = 0;  // the first ball was dropped at start-up
  for (int i = 0; i < 5000; ++i) Tick();
  EXPECT_GT(checked, 100);
}

}  // namespace
