// The play model's set-up: the well's cells and the slots sized for the screen, the reset
// of the field, and the timer the state asks for.
#include "screen/play_model.h"

void PlayModel::Setup(const PlaySettings& settings) {
  settings_ = settings;
  PlayField& f = field_;
  f.TopRow = settings.topRow;
  const size_t count = static_cast<size_t>(f.TopRow) + 2;
  f.Cells.assign(count, {});
  f.SlotIdioms.assign(count, std::u16string());
  f.SlotInUse.assign(count, false);
  f.SlotMeanings.assign(count, std::u16string());
  f.SlotReadings.assign(count, std::u16string());
  f.SlotRows.assign(count, -1);
  f.MeaningShown.assign(count, false);
  f.ReadingShown.assign(count, false);
  f.Letters.assign(count, {});
  f.LetterStates.assign(count, {LetterState::None, LetterState::None, LetterState::None, LetterState::None});
  f.BallShown.assign(count, {false, false, false, false});
  f.BallColours.assign(count, {-1, -1, -1, -1});
  f.BallPlaces.assign(count, {});
  for (size_t i = 0; i < count; ++i) {
    for (int c = 0; c < 4; ++c) {
      f.Cells[i][c].X = 50 * c;
      f.Cells[i][c].Y = 50 * (f.TopRow - static_cast<int>(i));
    }
  }
}

void PlayModel::ResetField(StepReport& report) {
  PlayField& f = field_;
  for (size_t i = 0; i < f.Cells.size(); ++i) {
    for (int c = 0; c < 4; ++c) {
      f.Letters[i][c].clear();
      f.LetterStates[i][c] = LetterState::None;
      f.BallShown[i][c] = false;
      f.BallColours[i][c] = -1;
      f.Cells[i][c].Letter.clear();
      f.Cells[i][c].WordSlot = -1;
      f.Cells[i][c].LetterIndex = -1;
    }
    f.SlotIdioms[i].clear();
    f.SlotInUse[i] = false;
    f.SlotMeanings[i].clear();
    f.SlotReadings[i].clear();
    f.SlotRows[i] = -1;
    f.MeaningShown[i] = false;
    f.ReadingShown[i] = false;
  }
  f.NewestRow = -1;
  f.FallRow = -1;
  f.BallInPlay = false;
  f.NewestSlot = -1;
  report.allSlotsChanged = true;
}

NextTimer PlayModel::TimerForState(bool restart) const {
  if (field_.RowDone) return NextTimer{PlayTimer::Completion, kCompletionIntervalMs, false};
  return NextTimer{PlayTimer::Fall, settings_.fallIntervalMs, restart};
}
