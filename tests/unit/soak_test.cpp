// Long runs of the real screen on the headless backend: over a million timer ticks at
// several screen sizes, seeds and settings, with the play field checked after every tick.
// A failure names the run, the tick and the first broken rule.
#include <set>
#include <sstream>

#include "screen_test_support.h"

namespace {

using namespace screen_test;

// The first broken rule of the play field, or "" when all hold.
std::string BrokenRule(const TPomuranScrForm& s) {
  const PlayField& f = s.Field();
  const PlayControls& v = s.Controls();
  // Rows count upwards from 0 at the bottom of the well. TopRow is the highest row inside it, and
  // TopRow + 1 is the entry row just above.
  const int top = f.TopRow;
  const int slots = static_cast<int>(f.Slots.size());
  const platform::Rect& well = s.Geometry().wellInside;
  std::ostringstream why;
  // Screen y grows downwards while rows grow upwards, hence top - row. With top = 9, row 0 lies
  // 450 pixels below the well's top edge and the entry row 10 lies 50 above it.
  auto place = [&](int row, int column) { return Pos{well.left + 50 * column, well.top + 50 * (top - row)}; };

  // Together with the next two checks this means exactly one timer runs at any moment, and RowDone
  // tells which one.
  if (s.Timer1->Enabled() && s.SeikaiTimer->Enabled()) return "both timers enabled";
  if (!s.Timer1->Enabled() && !s.SeikaiTimer->Enabled()) return "no timer enabled: the play stopped";
  if (s.SeikaiTimer->Enabled() != f.RowDone) return "completion timer and RowDone disagree";
  if (f.NewestRow > top + 1) return "newest row above the entry row";

  // While rows are being removed, rows below RemoveRow are gone and all above have sunk.
  const int base = f.RemovePhase ? f.RemoveRow : 0;

  // Cells: each holds its idiom's character in its own column and its idiom's row, on a
  // cell below it (columns fill bottom-up), drawn where its row now is.
  for (int r = 0; r <= top + 1; ++r) {
    for (int c = 0; c < 4; ++c) {
      const TMap& cell = f.Cells[r][c];
      if (!cell.Occupied()) {
        if (cell.WordSlot != -1 || cell.LetterIndex != -1) return "free cell with a slot";
        continue;
      }
      // The prefix is collected before the checks so that each message names its cell; it is
      // cleared again once the cell has passed.
      why << "cell " << r << "," << c << ": ";
      if (r > top) return why.str() + "occupied in the entry row";
      // This range check must precede the Slots accesses below, which use the value as an index.
      if (cell.WordSlot < 0 || cell.WordSlot >= slots) return why.str() + "bad slot";
      const std::u16string& idiom = f.Slots[cell.WordSlot].Idiom;
      if (idiom.empty()) return why.str() + "slot is free";
      if (f.Slots[cell.WordSlot].Row != r) return why.str() + "not its idiom's row";
      if (cell.LetterIndex != c) return why.str() + "not its own column";
      // The stored letter is the idiom's character followed by a space, so the comparison adds
      // one.
      if (cell.Letter != idiom.substr(c, 1) + u" ") return why.str() + "wrong letter";
      // The lowest remaining row is exempt. During a removal the row under it has already been
      // emptied, and without one base is 0 and there is no row beneath.
      if (r > base && !f.Cells[r - 1][c].Occupied()) return why.str() + "nothing below it";
      const auto* ball = v.BallImages[cell.WordSlot][c];
      const auto* letter = v.LetterLabels[cell.WordSlot][c];
      // Stored row numbers do not change while rows are being removed; only the drawing sinks.
      // With RemoveRow = 3, row 3 is drawn at the place of row 0 and row 5 at that of row 2.
      if (!(PosOf(*ball) == place(r - base, c))) return why.str() + "ball drawn elsewhere";
      if (!(PosOf(*letter) == Pos{ball->Left() + 6, ball->Top() + 10})) return why.str() + "letter off its ball";
      if (!letter->Visible()) return why.str() + "letter hidden";
      // Balls may be hidden only during a completion; the letters have to stay visible even then.
      if (!f.RowDone && !ball->Visible()) return why.str() + "ball hidden";
      why.str("");
    }
  }

  // Slots: distinct idioms, one row each, rows base .. NewestRow without gaps, every
  // character resting, falling or waiting; free slots fully cleared.
  std::set<std::u16string> idioms;
  // The set is ordered, so its first and last elements serve below as the lowest and highest row
  // in use.
  std::set<int> rows;
  int used = 0;
  for (int i = 0; i < slots; ++i) {
    why << "slot " << i << ": ";
    const std::u16string& idiom = f.Slots[i].Idiom;
    if (idiom.empty()) {
      if (f.Slots[i].Row != -1) return why.str() + "free slot with a row";
      if (!v.MeaningLabels[i]->Caption().empty() || v.MeaningLabels[i]->Visible()) return why.str() + "meaning left";
      if (!v.ReadingLabels[i]->Caption().empty() || v.ReadingLabels[i]->Visible()) return why.str() + "reading left";
      for (int k = 0; k < 4; ++k)
        if (!v.LetterLabels[i][k]->Caption().empty() || v.LetterLabels[i][k]->Visible())
          return why.str() + "letter left";
      why.str("");
      continue;
    }
    ++used;
    if (!idioms.insert(idiom).second) return why.str() + "idiom twice on screen";
    const int row = f.Slots[i].Row;
    // An idiom may already own the entry row while its characters wait or fall, although no cell
    // there may be occupied.
    if (row < base || row > top + 1) return why.str() + "row out of range";
    if (!rows.insert(row).second) return why.str() + "two idioms in one row";
    if (v.MeaningLabels[i]->Caption().empty()) return why.str() + "no meaning";
    if (v.MeaningLabels[i]->Top() != place(row - base, 0).y) return why.str() + "meaning not level with its row";
    // A reading may be hidden at any time, but when shown it needs its meaning visible at the same
    // height.
    if (v.ReadingLabels[i]->Visible() &&
        (!v.MeaningLabels[i]->Visible() || v.ReadingLabels[i]->Top() != v.MeaningLabels[i]->Top()))
      return why.str() + "reading without its meaning";
    if (row > top && v.MeaningLabels[i]->Visible()) return why.str() + "meaning shown in the entry row";
    for (int k = 0; k < 4; ++k) {
      const bool resting = row <= top && f.Cells[row][k].WordSlot == i;
      const bool falling = f.BallInPlay && f.FallSlot == i && f.FallIndex == k;
      const auto* letter = v.LetterLabels[i][k];
      const bool pending = f.Slots[i].LetterStates[k] == LetterState::Waiting;
      // A waiting character is recognised by a label that has its text but is hidden. The
      // comparison works both ways, so a state changed without its label, or the reverse, is
      // reported.
      if (pending != (!letter->Visible() && !letter->Caption().empty()))
        return why.str() + "a waiting letter is shown, or a shown one not waiting";
      // The three flags add up as 0 or 1 each. A sum of 0 means a character was lost, and 2 means
      // it is counted in two places, such as a ball that landed but is still marked as falling.
      if (resting + falling + pending != 1) {
        why << "character " << k << " resting " << resting << " falling " << falling << " pending " << pending;
        return why.str();
      }
    }
    why.str("");
  }
  if (used != static_cast<int>(rows.size())) return "slots and rows disagree";
  if (used > 0) {
    // Rows are distinct, so the right minimum, maximum and count together rule out a gap. With
    // base 2 and NewestRow 5 four rows are needed; 2, 3, 5 has the right ends but only three.
    if (*rows.begin() != base || *rows.rbegin() != f.NewestRow || static_cast<int>(rows.size()) != f.NewestRow - base + 1)
      return "rows of the idioms have a gap";
    if (f.Slots[f.NewestSlot].Row != f.NewestRow) return "newest slot is not in the newest row";
  } else if (!f.RowDone) {
    // An empty field is accepted only while a completion is under way.
    return "no idiom on screen";
  }

  // The ball in motion: over a free cell, drawn where it is.
  if (f.BallInPlay) {
    // The bounds come first because the next check indexes Cells with these values.
    if (f.FallRow < 0 || f.FallRow > top + 1 || f.FallColumn < 0 || f.FallColumn > 3) return "ball out of the well";
    if (f.FallRow <= top && f.Cells[f.FallRow][f.FallColumn].Occupied()) return "ball inside a resting ball";
    const auto* ball = v.BallImages[f.FallSlot][f.FallIndex];
    const auto* letter = v.LetterLabels[f.FallSlot][f.FallIndex];
    // No base is subtracted here, unlike for resting balls, since a ball may not be in motion
    // during a completion.
    if (!(PosOf(*ball) == place(f.FallRow, f.FallColumn))) return "falling ball drawn elsewhere";
    if (!(PosOf(*letter) == Pos{ball->Left() + 6, ball->Top() + 10})) return "falling letter off its ball";
    if (f.RowDone) return "ball in motion during a completion";
  }
  return "";
}

// The settings are lines for the ini file, where an empty list leaves the defaults. The seed is
// fixed per run, so a failure can be repeated.
struct SoakRun {
  int width, height;
  uint64_t seed;
  int ticks;
  std::vector<std::string> settings;
  bool addedIdioms;
};

class Soak : public ScreenFixture {};

TEST_F(Soak, MillionTicksKeepThePlayFieldSound) {
  // Six runs of 120000 ticks and four of 80000 make 1040000. Shortening or dropping a run can
  // break the one-million check at the end.
  const SoakRun runs[] = {
      {1024, 768, 1, 120000, {}, false},
      {1024, 768, 2, 80000, {"[Settei]", "ImiHyoji=1", "Sound=0"}, false},
      {800, 600, 3, 120000, {}, false},
      {800, 600, 4, 80000, {"[TuikaJukugo]", "Yusen=1"}, true},
      {1920, 1080, 5, 120000, {"[Settei]", "BallSpeed=1"}, false},
      {1920, 1080, 6, 80000, {"[Picture]", "NoShow=1"}, false},
      {640, 150, 7, 120000, {}, false},
      {640, 150, 8, 80000, {"[Settei]", "ImiHyoji=1", "[TuikaJukugo]", "Yusen=1"}, true},
      {640, 300, 9, 120000, {}, false},
      {1280, 1024, 10, 120000, {"[Settei]", "BallSpeed=10"}, false},
  };
  long totalTicks = 0;
  int idiomsDrawn = 0, oneColour = 0;
  int colourCount[4] = {0, 0, 0, 0};
  for (const SoakRun& run : runs) {
    const std::string name = std::to_string(run.width) + "x" + std::to_string(run.height) + " seed " +
                             std::to_string(run.seed);
    SCOPED_TRACE(name);
    // The old screen goes before the clock and settings change, and the settings must be written
    // before Start, when the new screen reads them.
    screen_.reset();
    platform::headless::ResetClock();
    // Emptied per run, so the clearing check at the end cannot be met by events of an earlier run.
    observer_.events.clear();
    SetScreenSize(run.width, run.height);
    WriteSettings(run.settings);
    // Repeats among the added idioms and of a built-in one make the draw work hardest.
    if (run.addedIdioms) WriteAddedIdioms({"壱弐参四", "伍六七八", "壱弐参四", "一石二鳥", "九拾百千"});
    else std::remove((userDir_ + "/追加問題.txt").c_str());

    int sinceProgress = 0;
    bool progressed = false;
    // Installed before Start so that events from the very first idiom can be seen. The screen_
    // checks skip events raised while the fixture holds no screen.
    observer_.onEvent = [&](const Event& e) {
      if (e.kind == Event::Landed || e.kind == Event::Removed) progressed = true;
      if (e.kind == Event::Landed && screen_) {
        const PlayField& f = screen_->Field();
        // For a landing, a is the slot, b the character's index, c the row and d the column. Each
        // character belongs in the column of its own index, hence d must equal b.
        if (e.c != f.Slots[e.a].Row || e.d != e.b) ADD_FAILURE() << "landed outside its place";
      }
      if (e.kind == Event::Chosen && screen_) {
        const auto& colours = screen_->Field().Slots[e.a].BallColours;
        ++idiomsDrawn;
        // The comparison adds 1 when all four balls share a colour and 0 otherwise.
        oneColour += colours[0] == colours[1] && colours[1] == colours[2] && colours[2] == colours[3];
        for (int c : colours) ++colourCount[c];
      }
    };
    TPomuranScrForm& s = Start(run.seed);
    // The starting state is checked on its own, as the loop looks at the field only after a tick.
    ASSERT_EQ(BrokenRule(s), "") << "at start";
    for (int tick = 1; tick <= run.ticks; ++tick) {
      progressed = false;
      ASSERT_TRUE(Tick()) << "no timer at tick " << tick;
      const std::string broken = BrokenRule(s);
      ASSERT_EQ(broken, "") << "tick " << tick;
      sinceProgress = progressed ? 0 : sinceProgress + 1;
      // A ball that never lands could satisfy every rule of BrokenRule for ever. The counter
      // restarts at each landing or removal, so only 100 ticks in a row without either fail.
      ASSERT_LT(sinceProgress, 100) << "no landing or removal for 100 ticks, tick " << tick;
    }
    totalTicks += run.ticks;
    EXPECT_GT(observer_.Count(Event::ClearFinished), 0) << "no clearing happened";
  }
  EXPECT_GE(totalTicks, 1000000);

  // One idiom in 20 is one colour on purpose; 19 in 20 have independent colours, which
  // match by chance 1 time in 64: 0.0648 in all.
  ASSERT_GT(idiomsDrawn, 10000);
  const double ratio = static_cast<double>(oneColour) / idiomsDrawn;
  // With 10000 draws the standard deviation is about 0.0025, so both limits lie roughly four
  // deviations from 0.0648. A draw without the deliberate share would give about 0.016, far below
  // the range.
  EXPECT_GT(ratio, 0.055);
  EXPECT_LT(ratio, 0.075);
  for (int c = 0; c < 4; ++c) {
    // Each idiom adds four balls to the counts, so dividing by four times the idioms makes the
    // shares sum to 1.
    const double share = static_cast<double>(colourCount[c]) / (4.0 * idiomsDrawn);
    EXPECT_NEAR(share, 0.25, 0.02) << "colour " << c;
  }
}

}  // namespace
