// The play's rules on the model alone, without a form: the fall tick's hops, falls and
// landings, which waiting character may drop, the completion's blink and clearing
// schedule, the stack sinking while rows are removed, the background wish after a top-row
// clearing, and the one timer the state asks for after every step.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "screen/play_model.h"
#include "store/builtin_idioms.h"

namespace {

constexpr int kTop = 5;  // rows 0 .. 5, entry row 6

// A distinct four-character idiom for number `n`.
std::u16string IdiomOf(int n) {
  std::u16string idiom;
  for (int k = 0; k < 4; ++k) idiom += static_cast<char16_t>(0x4E00 + 4 * n + k);
  return idiom;
}

class PlayModelRules : public testing::Test {
 protected:
  void SetUp() override { Configure(PlaySettings{kTop, false, 750, 0, false}); }

  void Configure(const PlaySettings& settings) {
    model_.Setup(settings);
    WordPools& p = model_.Pools();
    p.BuiltinIdioms.clear();
    for (int i = 0; i < kBuiltinIdiomCount; ++i)
      p.BuiltinIdioms.push_back(IdiomEntry{IdiomOf(i), u"よみ", u"意味"});
    p.BuiltinUsed.assign(kBuiltinIdiomCount, false);
    field_ = model_.Field();
  }

  // Slot `slot` holds idiom `n` for row `row`, every character waiting.
  void Draw(int slot, int row, int n, std::array<int, 4> colours = {0, 1, 2, 3}) {
    field_.Slots[slot].Idiom = IdiomOf(n);
    field_.Slots[slot].InUse = true;
    field_.Slots[slot].Row = row;
    field_.Slots[slot].BallColours = colours;
    for (int k = 0; k < 4; ++k) {
      field_.Slots[slot].Letters[k] = IdiomOf(n).substr(k, 1);
      field_.Slots[slot].LetterStates[k] = LetterState::Waiting;
    }
    field_.NewestSlot = slot;
    field_.NewestRow = row;
  }

  // Character `k` of slot `slot` rests in its row and column.
  void Rest(int slot, int k) {
    const int row = field_.Slots[slot].Row;
    field_.Slots[slot].LetterStates[k] = LetterState::Dropped;
    field_.Slots[slot].BallShown[k] = true;
    field_.Slots[slot].BallPlaces[k] = BallPlace{row, k};
    TMap& cell = field_.Cells[row][k];
    cell.Letter = field_.Slots[slot].Letters[k] + u" ";
    cell.WordSlot = slot;
    cell.LetterIndex = k;
  }

  // Character `k` of slot `slot` is falling at `row`, `column`.
  void Fall(int slot, int k, int row, int column) {
    field_.Slots[slot].LetterStates[k] = LetterState::Dropped;
    field_.Slots[slot].BallShown[k] = true;
    field_.Slots[slot].BallPlaces[k] = BallPlace{row, column};
    field_.FallSlot = slot;
    field_.FallIndex = k;
    field_.FallRow = row;
    field_.FallColumn = column;
    field_.BallInPlay = true;
  }

  // Fills rows 0 .. `through` with idioms (slot = row) resting, the last one falling into
  // place at column 3 one row above its row.
  void StackReadyToComplete(int through, std::array<int, 4> lastColours = {0, 1, 2, 3}) {
    for (int r = 0; r <= through; ++r) {
      Draw(r, r, r, r == through ? lastColours : std::array<int, 4>{0, 1, 2, 3});
      for (int k = 0; k < (r == through ? 3 : 4); ++k) Rest(r, k);
    }
    Fall(through, 3, through, 3);  // lands at once: row 0 is the floor, or the row below is full
  }

  void Load() { model_.SetField(field_); }

  static bool Has(const StepReport& report, PlayEvent::Kind kind) {
    for (const PlayEvent& e : report.events)
      if (e.kind == kind) return true;
    return false;
  }

  platform::Random random_{7};
  PlayModel model_{random_};
  PlayField field_;
};

// One fall tick of a ball from a set-up place: where it is afterwards and whether it landed.
TEST_F(PlayModelRules, FallTickHopsSnapsFallsAndLands) {
  struct Case {
    const char* what;
    int row, column, index, target;
    std::vector<std::pair<int, int>> taken;  // cells (row, column) resting balls hold
    int endRow, endColumn;
    bool lands;
  };
  const Case cases[] = {
      {"straight down from the entry row", 6, 2, 2, 0, {}, 5, 2, false},
      {"over its column two rows above its row", 2, 0, 3, 0, {}, 1, 3, false},
      {"entry row over a top-row idiom takes its column at once", 6, 0, 1, 5, {}, 5, 1, false},
      {"hops past a stack two rows below", 5, 0, 3, 0, {{3, 0}}, 4, 1, false},
      {"hops past two stacks in a row", 5, 0, 3, 0, {{3, 0}, {3, 1}}, 4, 2, false},
      {"hops leftwards too", 5, 3, 0, 0, {{3, 3}}, 4, 2, false},
      {"a stack that does not reach is no reason to hop", 5, 0, 3, 0, {{2, 0}}, 4, 0, false},
      {"in the entry row a taken top row blocks", 6, 0, 2, 0, {{5, 0}}, 5, 1, false},
      {"lands on a resting ball", 1, 2, 2, 1, {{0, 2}}, 1, 2, true},
      {"lands on the floor", 0, 1, 1, 0, {}, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const int slot = 3, other = 4;
    Draw(other, 9, 50);  // owner of the resting balls that make the stacks
    Draw(slot, c.target, 1);
    for (auto [r, col] : c.taken) {
      field_.Cells[r][col] = TMap{0, 0, u"x ", other, col};
    }
    Fall(slot, c.index, c.row, c.column);
    Load();

    const StepReport report = model_.FallTick();
    const PlayField& f = model_.Field();
    EXPECT_EQ(Has(report, PlayEvent::BallLanded), c.lands);
    EXPECT_EQ(f.Slots[slot].BallPlaces[c.index], (BallPlace{c.endRow, c.endColumn}));
    if (c.lands) {
      EXPECT_EQ(f.Cells[c.endRow][c.endColumn].WordSlot, slot);
      EXPECT_EQ(f.Cells[c.endRow][c.endColumn].Letter, IdiomOf(1).substr(c.index, 1) + u" ");
    } else {
      EXPECT_TRUE(f.BallInPlay);
      EXPECT_EQ(f.FallRow, c.endRow);
      EXPECT_EQ(f.FallColumn, c.endColumn);
      EXPECT_EQ(report.next.timer, PlayTimer::Fall);
      EXPECT_FALSE(report.next.restart) << "a falling ball keeps the timer's rhythm";
    }
  }
}

// Which characters the next drop may pick: a lower idiom waiting in the same place goes
// first, and an idiom held in the entry row waits.
TEST_F(PlayModelRules, DropPicksOnlyAcceptableCharacters) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::set<std::pair<int, int>> allowed;  // (slot, index)
  };
  const Case cases[] = {
      {"the lower idiom goes first in every column",
       [&] {
         Draw(0, 0, 1);
         Draw(1, 1, 2);
       },
       {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      {"columns whose lower character has dropped are free",
       [&] {
         Draw(0, 0, 1);
         Draw(1, 1, 2);
         Rest(0, 0);
         Rest(0, 2);
       },
       {{0, 1}, {0, 3}, {1, 0}, {1, 2}}},
      {"the idiom held in the entry row waits",
       [&] {
         Draw(0, 0, 1);
         Rest(0, 0);
         Rest(0, 1);
         Draw(1, kTop + 1, 2);
       },
       {{0, 2}, {0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.arrange();
    std::set<std::pair<int, int>> picked;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      random_.Seed(seed);
      Load();
      StepReport report;
      model_.DropNextBall(report);
      const PlayField& f = model_.Field();
      ASSERT_TRUE(f.BallInPlay);
      EXPECT_EQ(f.FallRow, kTop + 1);
      EXPECT_EQ(f.Slots[f.FallSlot].LetterStates[f.FallIndex], LetterState::Dropped);
      EXPECT_TRUE(f.Slots[f.FallSlot].BallShown[f.FallIndex]);
      picked.insert({f.FallSlot, f.FallIndex});
    }
    EXPECT_EQ(picked, c.allowed);
  }
}

// A new idiom goes into the lowest free slot, in the row above the last landing, and its
// meaning shows at once only when asked for and inside the well.
TEST_F(PlayModelRules, ChosenIdiomTakesTheLowestFreeSlotAboveTheLastLanding) {
  struct Case {
    int lastLandingRow;
    bool showMeanings;
    bool meaningShown;
  };
  const Case cases[] = {{-1, false, false}, {-1, true, true}, {2, true, true}, {kTop, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "last landing " << c.lastLandingRow << " meanings " << c.showMeanings);
    Configure(PlaySettings{kTop, c.showMeanings, 750, 0, false});
    Draw(0, 0, 1);
    Draw(2, 1, 2);
    field_.FallRow = c.lastLandingRow;
    Load();
    StepReport report;
    model_.ChooseNextIdiom(report);
    const PlayField& f = model_.Field();
    EXPECT_EQ(f.NewestSlot, 1);
    EXPECT_EQ(f.Slots[1].Row, c.lastLandingRow + 1);
    EXPECT_EQ(f.NewestRow, c.lastLandingRow + 1);
    EXPECT_TRUE(f.Slots[1].InUse);
    EXPECT_EQ(f.Slots[1].MeaningShown, c.meaningShown);
    EXPECT_FALSE(f.Slots[1].ReadingShown);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(f.Slots[1].LetterStates[k], LetterState::Waiting);
      EXPECT_EQ(f.Slots[1].Letters[k], f.Slots[1].Idiom.substr(k, 1));
      EXPECT_FALSE(f.Slots[1].BallShown[k]);
    }
    ASSERT_EQ(report.events.size(), 1u);
    EXPECT_EQ(report.events[0].kind, PlayEvent::IdiomChosen);
    EXPECT_EQ(report.events[0].idiom, f.Slots[1].Idiom);
  }
}

// From the landing that completes a row: how the row blinks, whether it clears, and how
// many completion ticks pass before the fall timer runs again.
TEST_F(PlayModelRules, CompletionBlinksThenResumesOrClears) {
  struct Case {
    const char* what;
    int row;
    std::array<int, 4> colours;
    bool clears;
    int ticks;           // completion ticks until the fall timer runs
    int firstBlinkTick;  // the first tick that hides the row's balls
  };
  const Case cases[] = {
      {"mixed colours: 20 ticks of blinking", 2, {0, 1, 2, 3}, false, 20, 1},
      {"one colour: a pause, blinking, then rows 0..2 removed", 2, {3, 3, 3, 3}, true, 50 + 3, 30},
      {"the top row clears everything", kTop, {0, 1, 2, 3}, true, 50 + kTop + 1, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    StackReadyToComplete(c.row, c.colours);
    Load();
    StepReport landing = model_.FallTick();
    ASSERT_TRUE(Has(landing, PlayEvent::RowCompleted));
    EXPECT_EQ(landing.events.back().flag, c.clears);
    EXPECT_EQ(landing.next.timer, PlayTimer::Completion);
    EXPECT_EQ(landing.next.delayMs, PlayModel::kCompletionIntervalMs);
    EXPECT_TRUE(model_.Field().Slots[c.row].ReadingShown);
    EXPECT_TRUE(model_.Field().Slots[c.row].MeaningShown);

    int ticks = 0, firstHidden = -1, removed = 0;
    NextTimer next = landing.next;
    while (next.timer == PlayTimer::Completion && ticks < 200) {
      const StepReport step = model_.CompletionTick();
      ++ticks;
      removed += Has(step, PlayEvent::RowRemoved);
      if (firstHidden < 0 && !model_.Field().Slots[c.row].BallShown[0]) firstHidden = ticks;
      next = step.next;
      EXPECT_EQ(model_.Field().RowDone, next.timer == PlayTimer::Completion) << "tick " << ticks;
    }
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(firstHidden, c.firstBlinkTick);
    EXPECT_EQ(next.delayMs, 750);
    EXPECT_EQ(removed, c.clears ? c.row + 1 : 0);
    const PlayField& f = model_.Field();
    EXPECT_EQ(f.Slots[c.row].InUse, !c.clears);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(f.Slots[c.row].BallShown[k], !c.clears);
  }
}

// While rows are removed one per tick the stack above sinks a row each time (drawn
// lower), and when the clearing ends the cells and slot rows move down for good.
TEST_F(PlayModelRules, StackSinksRowByRowWhileRowsAreRemoved) {
  StackReadyToComplete(1, {2, 2, 2, 2});
  Draw(2, 2, 20);
  Rest(2, 0);
  Rest(2, 3);
  Draw(3, 3, 21);
  Load();
  model_.FallTick();
  for (int t = 0; t < 50; ++t) model_.CompletionTick();
  ASSERT_TRUE(model_.Field().RemovePhase);

  for (int removed = 1; removed <= 2; ++removed) {
    const StepReport step = model_.CompletionTick();
    const PlayField& f = model_.Field();
    EXPECT_TRUE(step.allSlotsChanged);
    EXPECT_EQ(f.Slots[2].BallPlaces[0], (BallPlace{2 - removed, 0})) << removed;
    EXPECT_EQ(f.Slots[2].BallPlaces[3], (BallPlace{2 - removed, 3})) << removed;
    if (removed == 1) {
      EXPECT_EQ(f.SunkRows(), 1);
      EXPECT_EQ(f.Slots[3].Row - f.SunkRows(), 2) << "the waiting idiom's bars sink too";
      EXPECT_FALSE(f.Slots[0].InUse);
      EXPECT_TRUE(f.Slots[1].InUse);
    }
  }
  const PlayField& f = model_.Field();
  EXPECT_FALSE(f.RemovePhase);
  EXPECT_EQ(f.SunkRows(), 0);
  EXPECT_EQ(f.Slots[2].Row, 0);
  EXPECT_EQ(f.Slots[3].Row, 1);
  EXPECT_EQ(f.Cells[0][0].WordSlot, 2);
  EXPECT_EQ(f.Cells[0][3].WordSlot, 2);
  EXPECT_FALSE(f.Cells[2][0].Occupied());
  EXPECT_EQ(f.FallSlot, -1);
  EXPECT_EQ(f.FallColumn, -1);
}

// A top-row clearing asks for a different picture when there are two or more and
// backgrounds are shown; the current one changes only when the screen shows it.
TEST_F(PlayModelRules, TopRowClearingAsksForAnotherBackground) {
  struct Case {
    int pictures;
    bool change;
    bool asks;
  };
  const Case cases[] = {{4, true, true}, {2, true, true}, {1, true, false}, {4, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pictures << " pictures, change " << c.change);
    Configure(PlaySettings{kTop, false, 750, c.pictures, c.change});
    StackReadyToComplete(kTop);
    field_.PictureIndex = 1 % c.pictures;
    Load();
    model_.FallTick();
    int asked = 0, wanted = -1;
    for (int t = 0; t < 60; ++t)
      for (const PlayEvent& e : model_.CompletionTick().events)
        if (e.kind == PlayEvent::BackgroundWanted) ++asked, wanted = e.index;
    EXPECT_EQ(asked, c.asks ? 1 : 0);
    EXPECT_EQ(model_.Field().PictureIndex, 1 % c.pictures) << "not shown yet";
    if (c.asks) {
      EXPECT_NE(wanted, 1 % c.pictures);
      EXPECT_GE(wanted, 0);
      EXPECT_LT(wanted, c.pictures);
    }
  }
}

// A whole game driven by the model alone: after every step exactly one timer is named,
// the completion timer exactly while a row is done, and the fall interval starts over
// only when a ball has landed without completing its row (the next one drops then).
TEST(PlayModelGame, TheNamedTimerFollowsTheState) {
  platform::Random random(11);
  PlayModel model(random);
  model.Setup(PlaySettings{3, true, 400, 2, true});
  WordPools& p = model.Pools();
  FillBuiltinIdioms(p.BuiltinIdioms);
  p.BuiltinUsed.assign(kBuiltinIdiomCount, false);
  StepReport start;
  model.ResetField(start);
  model.ChooseNextIdiom(start);
  model.DropNextBall(start);
  NextTimer next = model.TimerForState();
  int completions = 0, clearings = 0, restarts = 0;
  for (int step = 0; step < 30000; ++step) {
    const bool fall = next.timer == PlayTimer::Fall;
    const StepReport report = fall ? model.FallTick() : model.CompletionTick();
    next = report.next;
    const bool rowDone = model.Field().RowDone;
    ASSERT_EQ(next.timer, rowDone ? PlayTimer::Completion : PlayTimer::Fall) << "step " << step;
    ASSERT_EQ(next.delayMs, rowDone ? PlayModel::kCompletionIntervalMs : 400) << "step " << step;
    bool landed = false, dropped = false;
    for (const PlayEvent& e : report.events) {
      landed |= e.kind == PlayEvent::BallLanded;
      dropped |= e.kind == PlayEvent::BallDropped;
      completions += e.kind == PlayEvent::RowCompleted;
      clearings += e.kind == PlayEvent::ClearFinished;
      if (e.kind == PlayEvent::BackgroundWanted) model.BackgroundShown(e.index);
    }
    ASSERT_EQ(next.restart, landed && !rowDone) << "step " << step;
    if (next.restart) {
      EXPECT_TRUE(dropped) << "step " << step;
    }
    restarts += next.restart;
  }
  EXPECT_GT(completions, 100);
  EXPECT_GT(clearings, 10);
  EXPECT_GT(restarts, 1000);
}

}  // namespace

namespace {

// A model and its own random generator, stepped by the timer it names; each step's
// events are kept as text.
struct SteppedGame {
  platform::Random random{5};
  PlayModel model{random};
  std::vector<std::string> log;
  NextTimer next;

  SteppedGame() {
    model.Setup(PlaySettings{4, false, 750, 2, true});
    FillBuiltinIdioms(model.Pools().BuiltinIdioms);
    model.Pools().BuiltinUsed.assign(kBuiltinIdiomCount, false);
    StepReport start;
    model.ResetField(start);
    model.ChooseNextIdiom(start);
    model.DropNextBall(start);
    next = model.TimerForState();
  }
  void Step() {
    const StepReport r = next.timer == PlayTimer::Fall ? model.FallTick() : model.CompletionTick();
    next = r.next;
    for (const PlayEvent& e : r.events)
      log.push_back(std::to_string(e.kind) + " " + std::to_string(e.slot) + " " + std::to_string(e.index) + " " +
                    std::to_string(e.row) + " " + std::to_string(e.column));
  }
};

// Two games in one process, stepped in turn, play exactly what one plays alone: no play
// state is shared between models.
TEST(PlayModelGame, TwoGamesInOneProcessDoNotDisturbEachOther) {
  SteppedGame alone;
  for (int i = 0; i < 5000; ++i) alone.Step();
  SteppedGame first, second;
  for (int i = 0; i < 5000; ++i) {
    first.Step();
    second.Step();
  }
  ASSERT_GT(alone.log.size(), 1000u);
  EXPECT_EQ(first.log, alone.log);
  EXPECT_EQ(second.log, alone.log);
}

}  // namespace
