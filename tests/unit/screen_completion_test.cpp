// Completed rows: the row-done display and blinking of a plain completion, the pause,
// blinking and bottom-up removal of a clearing, the renumbering after it, the idiom held
// in the entry row moving into row 0, and the background change after a top-row clear,
// including a picture that can no longer be loaded.
#include <map>

#include "screen_test_support.h"

namespace {

using namespace screen_test;

class ScreenCompletion : public ScreenFixture {
 protected:
  // Runs until a new completion matching `match` (row, clears) and returns its row; -1 on failure.
  int RunToCompletion(const std::function<bool(int row, bool clears)>& match, int maxTicks = 300000) {
    int index = RunUntilEvent(
        [&](const Event& e) { return e.kind == Event::Completed && match(e.a, e.b == 1); }, maxTicks,
        observer_.events.size());
    return index < 0 ? -1 : observer_.events[index].a;
  }

  // Visibility of the balls of rows `fromRow` .. `toRow`, row by row. A row outside the well
  // or a cell without a ball fails the test instead of reading outside the arrays.
  std::vector<bool> BallsVisible(int fromRow, int toRow) const {
    std::vector<bool> visible;
    for (int r = fromRow; r <= toRow; ++r)
      for (int c = 0; c < 4; ++c) {
        const platform::GraphicControl* ball = BallAt(r, c);
        visible.push_back(ball && ball->Visible());
      }
    return visible;
  }

  // The ball in a cell, or null (with a test failure) when the cell is outside the well or empty.
  const platform::GraphicControl* BallAt(int row, int column) const {
    const PlayField& f = screen_->Field();
    if (row < 0 || static_cast<size_t>(row) >= f.Cells.size() || column < 0 || column >= 4) {
      ADD_FAILURE() << "no cell at row " << row << ", column " << column;
      return nullptr;
    }
    const TMap& cell = f.Cells[row][column];
    if (cell.WordSlot < 0 || static_cast<size_t>(cell.WordSlot) >= Controls().BallImages.size() ||
        cell.LetterIndex < 0 || cell.LetterIndex >= 4) {
      ADD_FAILURE() << "no ball at row " << row << ", column " << column;
      return nullptr;
    }
    return Controls().BallImages[cell.WordSlot][cell.LetterIndex];
  }

  // The colour of the ball in a cell, -1 (with a test failure) when there is none.
  int ColourAt(int row, int column) const {
    const PlayField& f = screen_->Field();
    if (!BallAt(row, column)) return -1;
    const TMap& cell = f.Cells[row][column];
    return f.Slots[cell.WordSlot].BallColours[cell.LetterIndex];
  }

  // Ticks once and checks that it was the completion timer, 100 ms after the last one.
  void SeikaiTick() {
    const uint64_t before = platform::headless::Now();
    ASSERT_TRUE(screen_->SeikaiTimer->Enabled());
    ASSERT_FALSE(screen_->Timer1->Enabled());
    ASSERT_TRUE(Tick());
    EXPECT_EQ(platform::headless::Now(), before + 100);
  }

  size_t EventsOf(Event::Kind kind, size_t from) const {
    size_t n = 0;
    for (size_t i = from; i < observer_.events.size(); ++i) n += observer_.events[i].kind == kind;
    return n;
  }
};

TEST_F(ScreenCompletion, PlainCompletionShowsBarsBlinksAndResumes) {
  TPomuranScrForm& s = Start(31);
  const PlayField& f = s.Field();
  const int row = RunToCompletion([&](int r, bool clears) { return !clears && r >= 1; });
  ASSERT_GE(row, 1);
  const int slot = f.FallSlot;
  ASSERT_EQ(f.Slots[slot].Row, row);

  // The row-done sound, then bars level with the row; the fall timer is stopped.
  const auto& ev = observer_.events;
  ASSERT_GE(ev.size(), 2u);
  EXPECT_EQ(ev[ev.size() - 2].kind, Event::Effect);
  EXPECT_EQ(ev[ev.size() - 2].a, 1);
  EXPECT_TRUE(f.RowDone);
  EXPECT_TRUE(Controls().MeaningLabels[slot]->Visible());
  EXPECT_TRUE(Controls().ReadingLabels[slot]->Visible());
  EXPECT_EQ(Controls().MeaningLabels[slot]->Top(), CellPosition(row, 0).y);
  EXPECT_EQ(Controls().ReadingLabels[slot]->Top(), CellPosition(row, 0).y);
  EXPECT_EQ(Controls().ReadingLabels[slot]->Left(), 20);

  // Ticks 1 to 19 toggle the four balls; their letters stay; tick 20 resumes the fall.
  const std::vector<bool> below = BallsVisible(0, row - 1);
  for (int t = 1; t <= 19; ++t) {
    SeikaiTick();
    EXPECT_EQ(BallsVisible(row, row), std::vector<bool>(4, t % 2 == 0)) << "tick " << t;
    EXPECT_EQ(BallsVisible(0, row - 1), below) << "tick " << t;
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(Controls().LetterLabels[slot][c]->Visible());
  }
  SeikaiTick();
  EXPECT_EQ(BallsVisible(row, row), std::vector<bool>(4, true));
  EXPECT_FALSE(f.RowDone);
  EXPECT_FALSE(s.SeikaiTimer->Enabled());
  EXPECT_TRUE(s.Timer1->Enabled());

  // The row stays with its bars; the next tick of the fall timer drops a ball.
  const size_t mark = observer_.events.size();
  ASSERT_TRUE(Tick());
  EXPECT_EQ(EventsOf(Event::Dropped, mark), 1u);
  EXPECT_EQ(f.Cells[row][0].WordSlot, slot);
  EXPECT_TRUE(Controls().MeaningLabels[slot]->Visible());
  EXPECT_TRUE(Controls().ReadingLabels[slot]->Visible());
}

// Rows below the top whose balls share a colour in three places only never clear, whichever
// ball differs; the case where only the last ball differs is the one that must be seen.
TEST_F(ScreenCompletion, ThreeBallsOfOneColourNeverClear) {
  TPomuranScrForm& s = Start(7);
  const PlayField& f = s.Field();
  bool lastDiffers = false;
  int nearlyOneColour = 0;
  for (int completions = 0; completions < 400 && !lastDiffers && !HasFailure(); ++completions) {
    bool clears = false;
    const int row = RunToCompletion([&](int, bool c) {
      clears = c;
      return true;
    });
    ASSERT_GE(row, 0);
    int colours[4];
    for (int c = 0; c < 4; ++c) colours[c] = ColourAt(row, c);
    for (int odd = 0; odd < 4; ++odd) {
      bool othersAlike = true;
      for (int c = 0; c < 4; ++c)
        if (c != odd && colours[c] != colours[(odd + 1) % 4]) othersAlike = false;
      if (!othersAlike || colours[odd] == colours[(odd + 1) % 4] || row == f.TopRow) continue;
      ++nearlyOneColour;
      EXPECT_FALSE(clears) << "row " << row << ", ball " << odd << " differs";
      if (odd == 3) lastDiffers = true;
    }
  }
  EXPECT_TRUE(lastDiffers) << "no row with only its last ball of another colour was completed";
  EXPECT_GE(nearlyOneColour, 1);
}

TEST_F(ScreenCompletion, OneColourRowClearsItselfAndEveryRowBelow) {
  TPomuranScrForm& s = Start(5);
  const PlayField& f = s.Field();
  const int row = RunToCompletion([&](int r, bool clears) { return clears && r >= 1 && r < f.TopRow; });
  ASSERT_GE(row, 1);
  const int clearedSlot = f.FallSlot;
  // The four balls share one colour.
  for (int c = 1; c < 4; ++c) EXPECT_EQ(ColourAt(row, c), ColourAt(row, 0));

  // What survives above the cleared rows, to compare after the clearing.
  std::map<int, int> survivorRows;  // slot -> row
  for (size_t i = 0; i < f.Slots.size(); ++i)
    if (f.Slots[i].Row > row) survivorRows[static_cast<int>(i)] = f.Slots[i].Row;
  std::vector<std::array<TMap, 4>> cellsAbove(f.Cells.begin() + row + 1, f.Cells.end());
  std::map<const platform::GraphicControl*, Pos> survivorPlaces;
  for (const auto& cells : cellsAbove)
    for (const TMap& cell : cells)
      if (cell.Occupied()) {
        survivorPlaces[Controls().BallImages[cell.WordSlot][cell.LetterIndex]] = PosOf(*Controls().BallImages[cell.WordSlot][cell.LetterIndex]);
        survivorPlaces[Controls().LetterLabels[cell.WordSlot][cell.LetterIndex]] =
            PosOf(*Controls().LetterLabels[cell.WordSlot][cell.LetterIndex]);
      }
  const int newestBefore = f.NewestRow;
  const size_t mark = observer_.events.size();

  // Three seconds of pause, then rows 0 .. row blink together on ticks 30 to 49.
  for (int t = 1; t <= 29; ++t) {
    SeikaiTick();
    EXPECT_EQ(BallsVisible(0, row), std::vector<bool>(4 * (row + 1), true)) << "tick " << t;
  }
  for (int t = 30; t <= 49; ++t) {
    SeikaiTick();
    EXPECT_EQ(BallsVisible(0, row), std::vector<bool>(4 * (row + 1), (t - 29) % 2 == 0)) << "tick " << t;
  }
  EXPECT_EQ(EventsOf(Event::Effect, mark), 0u);

  // Tick 50: every ball shown, the clearing sound; the background stays.
  SeikaiTick();
  EXPECT_EQ(BallsVisible(0, row), std::vector<bool>(4 * (row + 1), true));
  ASSERT_EQ(EventsOf(Event::Effect, mark), 1u);
  EXPECT_EQ(observer_.events[observer_.events.size() - 2].a, 2);
  EXPECT_EQ(observer_.events.back().kind, Event::ClearStarted);
  EXPECT_EQ(EventsOf(Event::Background, mark), 0u);

  // One row per tick from the bottom; everything above sinks one row each time.
  for (int removed = 0; removed <= row; ++removed) {
    SeikaiTick();
    const size_t removedEvents = EventsOf(Event::Removed, mark);
    ASSERT_EQ(removedEvents, static_cast<size_t>(removed + 1));
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(f.Cells[removed][c].Occupied());
    for (const auto& [control, place] : survivorPlaces)
      EXPECT_EQ(PosOf(*control), (Pos{place.x, place.y + 50 * (removed + 1)}));
  }
  EXPECT_EQ(observer_.events.back().kind, Event::ClearFinished);
  EXPECT_EQ(observer_.events.back().a, row + 1);

  // Survivors renumbered; the cleared slots are free again; the fall resumes.
  EXPECT_FALSE(s.SeikaiTimer->Enabled());
  EXPECT_TRUE(s.Timer1->Enabled());
  EXPECT_FALSE(f.RowDone);
  EXPECT_EQ(f.NewestRow, newestBefore - (row + 1));
  EXPECT_TRUE(f.Slots[clearedSlot].Idiom.empty());
  EXPECT_EQ(f.Slots[clearedSlot].Row, -1);
  EXPECT_TRUE(Controls().MeaningLabels[clearedSlot]->Caption().empty());
  for (const auto& [slot, oldRow] : survivorRows) EXPECT_EQ(f.Slots[slot].Row, oldRow - (row + 1)) << "slot " << slot;
  for (size_t i = 0; i < cellsAbove.size(); ++i)
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(f.Cells[i][c].Letter, cellsAbove[i][c].Letter);
      EXPECT_EQ(f.Cells[i][c].WordSlot, cellsAbove[i][c].WordSlot);
    }
  for (size_t i = cellsAbove.size(); i < f.Cells.size(); ++i)
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(f.Cells[i][c].Occupied());

  const size_t resume = observer_.events.size();
  ASSERT_TRUE(Tick());
  EXPECT_EQ(EventsOf(Event::Dropped, resume), 1u);
}

class ScreenTopRowClear : public ScreenCompletion {
 protected:
  void SetUp() override {
    ScreenCompletion::SetUp();
    SetScreenSize(640, 300);  // four rows: the top row is reached often
  }
};

TEST_F(ScreenTopRowClear, ClearsTheStackMovesTheHeldIdiomDownAndChangesTheBackground) {
  WriteBmp(root_ + "/own1.bmp", platform::Rgb(1, 2, 3));
  WriteBmp(root_ + "/own2.bmp", platform::Rgb(250, 250, 5));
  WriteSettings({"[Settei]", "ImiHyoji=1", "[Picture]", "Add=1", "Count=2", "2=" + root_ + "/own1.bmp",
                 "3=" + root_ + "/own2.bmp"});
  TPomuranScrForm& s = Start(12);
  const PlayField& f = s.Field();
  ASSERT_EQ(s.PictureList().size(), 4u);
  const platform::Color colours[4] = {kPicture0, kPicture1, platform::Rgb(1, 2, 3), platform::Rgb(250, 250, 5)};

  for (int clears = 0; clears < 5; ++clears) {
    SCOPED_TRACE(clears);
    const int row = RunToCompletion([&](int r, bool) { return r == f.TopRow; });
    ASSERT_EQ(row, f.TopRow);
    EXPECT_TRUE(f.ClearAll);
    // The first landing in the top row drew the next idiom into the entry row.
    ASSERT_EQ(f.NewestRow, f.TopRow + 1);
    const int held = f.NewestSlot;
    const std::u16string heldIdiom = f.Slots[held].Idiom;
    EXPECT_FALSE(Controls().MeaningLabels[held]->Visible());
    const int oldPicture = f.PictureIndex;
    const size_t mark = observer_.events.size();

    ASSERT_GE(RunUntilEvent([](const Event& e) { return e.kind == Event::ClearFinished; }, 100, mark), 0);
    EXPECT_EQ(EventsOf(Event::Removed, mark), static_cast<size_t>(f.TopRow + 1));
    ASSERT_EQ(EventsOf(Event::Background, mark), 1u);
    EXPECT_NE(f.PictureIndex, oldPicture);
    EXPECT_EQ(platform::headless::FrameOf(s).At(2, 2), colours[f.PictureIndex]);

    // Only the held idiom is left, now in row 0, with its meaning shown.
    for (size_t i = 0; i < f.Slots.size(); ++i) {
      if (static_cast<int>(i) != held) {
        EXPECT_TRUE(f.Slots[i].Idiom.empty()) << "slot " << i;
      }
    }
    EXPECT_EQ(f.Slots[held].Idiom, heldIdiom);
    EXPECT_EQ(f.Slots[held].Row, 0);
    EXPECT_EQ(f.NewestRow, 0);
    EXPECT_TRUE(Controls().MeaningLabels[held]->Visible());
    EXPECT_EQ(Controls().MeaningLabels[held]->Top(), CellPosition(0, 0).y);
    for (const auto& cells : f.Cells)
      for (const TMap& cell : cells) EXPECT_FALSE(cell.Occupied());

    // Its characters fall next.
    const size_t resume = observer_.events.size();
    ASSERT_GE(RunUntilEvent([](const Event& e) { return e.kind == Event::Dropped; }, 2, resume), 0);
    EXPECT_EQ(observer_.events.back().kind, Event::Effect);
    EXPECT_EQ(f.FallSlot, held);
  }
}

TEST_F(ScreenTopRowClear, APictureThatCannotBeLoadedDoesNotStopTheClearing) {
  TPomuranScrForm& s = Start(3);
  const PlayField& f = s.Field();
  const int shown = f.PictureIndex;
  const platform::Color shownColour = shown == 0 ? kPicture0 : kPicture1;
  // The other picture is damaged after the start.
  const std::string other = dataDir_ + (shown == 0 ? "/Haikei1.jpg" : "/Haikei.bmp");
  ASSERT_TRUE(platform::WriteFileBytes(U(other), "BM broken"));

  ASSERT_EQ(RunToCompletion([&](int r, bool) { return r == f.TopRow; }), f.TopRow);
  const size_t mark = observer_.events.size();
  ASSERT_GE(RunUntilEvent([](const Event& e) { return e.kind == Event::ClearFinished; }, 100, mark), 0);
  ASSERT_EQ(EventsOf(Event::Background, mark), 1u);
  for (size_t i = mark; i < observer_.events.size(); ++i) {
    if (observer_.events[i].kind == Event::Background) {
      EXPECT_EQ(observer_.events[i].b, 0) << "reported as loaded";
    }
  }
  EXPECT_EQ(f.PictureIndex, shown);
  EXPECT_EQ(platform::headless::FrameOf(s).At(2, 2), shownColour);
  EXPECT_TRUE(s.Timer1->Enabled());
  EXPECT_EQ(f.NewestRow, 0);
  ASSERT_GE(RunUntilEvent([](const Event& e) { return e.kind == Event::Landed; }, 50, observer_.events.size()), 0);
}

TEST_F(ScreenTopRowClear, WithoutBackgroundTheTopRowStillClears) {
  WriteSettings({"[Picture]", "NoShow=1"});
  TPomuranScrForm& s = Start(3);
  const PlayField& f = s.Field();
  ASSERT_EQ(RunToCompletion([&](int r, bool) { return r == f.TopRow; }), f.TopRow);
  const size_t mark = observer_.events.size();
  ASSERT_GE(RunUntilEvent([](const Event& e) { return e.kind == Event::ClearFinished; }, 100, mark), 0);
  EXPECT_EQ(EventsOf(Event::Background, mark), 0u);
  EXPECT_FALSE(s.ImgHaikei->Visible());
  EXPECT_EQ(f.NewestRow, 0);
}

}  // namespace
