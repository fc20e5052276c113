// The play model's set-up: the well's cells and the slots sized for the screen, the reset
// of the field, and the timer the state asks for.
#include "screen/play_model.h"

// Gives the well its dimensions and its empty state, and derives the next timer from RowDone
// alone. Setup must run before ResetField, because it makes Cells and Slots equally long and the
// reset walks both with one index. Setup replaces cells and slots but leaves the word pools alone.
void PlayModel::Setup(const PlaySettings& settings) {
  settings_ = settings;
  PlayField& f = field_;
  f.TopRow = settings.topRow;
  const size_t count = static_cast<size_t>(f.TopRow) + 2;
  f.Cells.assign(count, {});
  f.Slots.assign(count, IdiomSlot{});
  for (size_t i = 0; i < count; ++i) {
    for (int c = 0; c < 4; ++c) {
      f.Cells[i][c].X = 50 * c;
      // Y counts down from the top: with TopRow 9, row 0 is at 450, row 9 at 0 and the entry row
      // 10 at -50, just above the well.
      f.Cells[i][c].Y = 50 * (f.TopRow - static_cast<int>(i));
    }
  }
}

void PlayModel::ResetField(StepReport& report) {
  PlayField& f = field_;
  for (size_t i = 0; i < f.Cells.size(); ++i) {
    for (int c = 0; c < 4; ++c) {
      f.Slots[i].Letters[c].clear();
      f.Slots[i].LetterStates[c] = LetterState::None;
      f.Slots[i].BallShown[c] = false;
      f.Slots[i].BallColours[c] = -1;
      f.Cells[i][c].Letter.clear();
      f.Cells[i][c].WordSlot = -1;
      f.Cells[i][c].LetterIndex = -1;
    }
    f.Slots[i].Idiom.clear();
    f.Slots[i].InUse = false;
    f.Slots[i].Meaning.clear();
    f.Slots[i].Reading.clear();
    f.Slots[i].Row = -1;
    f.Slots[i].MeaningShown = false;
    f.Slots[i].ReadingShown = false;
  }
  // Row -1 lies below the bottom row 0, so no landing counts yet.
  f.NewestRow = -1;
  f.FallRow = -1;
  f.BallInPlay = false;
  f.NewestSlot = -1;
  report.allSlotsChanged = true;
}

NextTimer PlayModel::TimerForState(bool restart) const {
  // The completion timer keeps its rhythm whatever the caller passes as restart.
  if (field_.RowDone) return NextTimer{PlayTimer::Completion, kCompletionIntervalMs, false};
  return NextTimer{PlayTimer::Fall, settings_.fallIntervalMs, restart};
}
