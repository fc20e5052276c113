// Row completion and clearing: a completed row shows its reading and meaning and its
// balls blink; a one-coloured row, or the top row, clears the stack from the bottom one
// row per tick while everything above sinks, then play resumes.
#include "screen/play_model.h"

namespace {
// Runs a completed row through a blink and, if ClearAll is set, a removal phase, with BlinkCount
// as the clock and CompletionTick as the driver. StartCompletion sets RowDone, which keeps the
// completion timer chosen until the row is dealt with. During removal the cells and slot rows
// above keep their old indices and just the drawn ball places sink. FinishClearing then moves the
// stored rows down in one go, so FallRow must stay unchanged until it is done.
constexpr int kBlinkTicks = 20;
constexpr int kClearPauseTicks = 30;  // 3 seconds at 100 ms
}  // namespace

// Needs all four cells of FallRow filled, since colourOf uses their slot and letter indices
// unchecked. ClearAll is settled before the Completed event because the event carries it.
void PlayModel::StartCompletion(StepReport& report) {
  PlayField& f = field_;
  Emit(report, PlayEvent::Sound(1));
  f.RowDone = true;
  f.Slots[f.FallSlot].ReadingShown = true;
  f.Slots[f.FallSlot].MeaningShown = true;
  report.SlotChanged(f.FallSlot);
  const auto colourOf = [&](int c) {
    const TMap& cell = f.Cells[f.FallRow][c];
    return f.Slots[cell.WordSlot].BallColours[cell.LetterIndex];
  };
  const bool oneColour = colourOf(0) == colourOf(1) && colourOf(1) == colourOf(2) && colourOf(2) == colourOf(3);
  if (oneColour || f.FallRow == f.TopRow) f.ClearAll = true;
  Emit(report, PlayEvent::Completed(f.FallRow, f.ClearAll));
  f.BlinkCount = 0;
}

// A slot is reported once per ball, so the same slot can appear several times in changedSlots.
void PlayModel::ToggleBallsOfRow(int row, StepReport& report) {
  for (int c = 0; c < 4; ++c) {
    const TMap& cell = field_.Cells[row][c];
    if (cell.WordSlot < 0) continue;
    bool& shown = field_.Slots[cell.WordSlot].BallShown[cell.LetterIndex];
    shown = !shown;
    report.SlotChanged(cell.WordSlot);
  }
}

void PlayModel::SetBallsOfRowShown(int row, bool shown, StepReport& report) {
  for (int c = 0; c < 4; ++c) {
    const TMap& cell = field_.Cells[row][c];
    if (cell.WordSlot < 0) continue;
    field_.Slots[cell.WordSlot].BallShown[cell.LetterIndex] = shown;
    report.SlotChanged(cell.WordSlot);
  }
}

StepReport PlayModel::CompletionTick() {
  PlayField& f = field_;
  StepReport report;
  if (!f.RowDone) {
    report.next = TimerForState();
    return report;
  }
  // Without a clearing the balls toggle on ticks 1 to 19 and tick 20 ends the blink. With one, 30
  // quiet ticks come first: toggles on 30 to 49, the clearing starts on 50 and rows go from 51 on.
  const int B = f.ClearAll ? kClearPauseTicks : 0;
  ++f.BlinkCount;

  if (f.BlinkCount >= B && f.BlinkCount < B + kBlinkTicks) {
    ToggleBallsOfRow(f.FallRow, report);
    if (f.ClearAll)
      for (int r = 0; r < f.FallRow; ++r) ToggleBallsOfRow(r, report);
  }

  if (f.BlinkCount == B + kBlinkTicks) {
    // Nineteen toggles would leave the balls hidden, so they are set visible whatever the count
    // was.
    SetBallsOfRowShown(f.FallRow, true, report);
    if (!f.ClearAll) {
      // Makes TimerForState below pick the fall timer, so play resumes with the row left standing.
      f.RowDone = false;
    } else {
      Emit(report, PlayEvent::Sound(2));
      for (int r = 0; r < f.FallRow; ++r) SetBallsOfRowShown(r, true, report);
      f.RemoveRow = 0;
      Emit(report, PlayEvent::OfRow(PlayEvent::ClearStarted, f.FallRow));
      if (f.FallRow == f.TopRow && settings_.changeBackground) {
        // A new background, different from the one shown. When the screen cannot load
        // it the old one stays (and stays the current one), and the clearing goes on.
        const int count = settings_.pictureCount;
        // The draw repeats until it differs from the picture shown, which needs at least two
        // pictures to choose from.
        if (count >= 2) {
          int next;
          do next = random_.Next(count); while (next == f.PictureIndex);
          Emit(report, PlayEvent::Background(next));
        }
      }
      f.RemovePhase = true;
    }
  }

  // The strict comparison delays the first removal to the tick after ClearStarted.
  if (f.BlinkCount > B + kBlinkTicks && f.ClearAll && f.RemovePhase) RemoveBottomRow(report);
  report.next = TimerForState();
  return report;
}

// Removes row RemoveRow, which climbs by one per tick because the cells have not moved yet. With
// FallRow 2, three calls take rows 0, 1 and 2, and the third finishes the clearing.
void PlayModel::RemoveBottomRow(StepReport& report) {
  PlayField& f = field_;
  const int row = f.RemoveRow;
  for (int c = 0; c < 4; ++c) {
    TMap& cell = f.Cells[row][c];
    // The slot's ball and letter are reached through the cell's indices, so they are cleared
    // before those become -1.
    if (cell.WordSlot >= 0) {
      f.Slots[cell.WordSlot].BallShown[cell.LetterIndex] = false;
      f.Slots[cell.WordSlot].LetterStates[cell.LetterIndex] = LetterState::None;
      f.Slots[cell.WordSlot].Letters[cell.LetterIndex].clear();
    }
    cell.Letter.clear();
    cell.WordSlot = -1;
    cell.LetterIndex = -1;
  }
  const int slotCount = static_cast<int>(f.Slots.size());
  for (int i = 0; i < slotCount; ++i) {
    if (f.Slots[i].Row != row || !f.Slots[i].InUse) continue;
    f.Slots[i].InUse = false;
    f.Slots[i].Meaning.clear();
    f.Slots[i].Reading.clear();
    f.Slots[i].MeaningShown = false;
    f.Slots[i].ReadingShown = false;
    f.Slots[i].Idiom.clear();
    f.Slots[i].Row = -1;
  }
  for (int i = row + 1; i < static_cast<int>(f.Cells.size()); ++i) {
    for (int c = 0; c < 4; ++c) {
      const TMap& cell = f.Cells[i][c];
      // Lowers the drawn place alone. A ball in row 5 over three cleared rows is drawn at 4, 3,
      // then 2, the row its cell gets in FinishClearing.
      if (cell.Occupied()) --f.Slots[cell.WordSlot].BallPlaces[cell.LetterIndex].row;
    }
  }
  Emit(report, PlayEvent::OfRow(PlayEvent::RowRemoved, row));
  ++f.RemoveRow;
  report.allSlotsChanged = true;
  if (f.RemoveRow == f.FallRow + 1) {
    f.ClearAll = false;
    // Brings SunkRows back to 0 in the same step that lowers the slot rows, so the bars do not
    // jump.
    f.RemovePhase = false;
    f.ClearCount = f.FallRow + 1;
    FinishClearing(report);
  }
}

void PlayModel::FinishClearing(StepReport& report) {
  PlayField& f = field_;
  f.FallSlot = -1;
  f.FallIndex = -1;
  f.NewestRow -= f.ClearCount;
  const int slotCount = static_cast<int>(f.Slots.size());
  for (int i = 0; i < slotCount; ++i) {
    // Skips free slots and those at or below the cleared rows; the others move down with their
    // balls.
    if (f.Slots[i].Row <= f.FallRow || !f.Slots[i].InUse) continue;
    f.Slots[i].Row -= f.ClearCount;
    if (settings_.showMeanings) f.Slots[i].MeaningShown = true;
  }
  // Runs upward so that a target row has been cleared or moved out before it is written. Rows
  // above FallRow are at least ClearCount, so the target index cannot go below 0.
  for (int i = 0; i < static_cast<int>(f.Cells.size()); ++i) {
    for (int c = 0; c < 4; ++c) {
      TMap& cell = f.Cells[i][c];
      if (i <= f.FallRow || !cell.Occupied()) continue;
      TMap& target = f.Cells[i - f.ClearCount][c];
      target.Letter = cell.Letter;
      target.WordSlot = cell.WordSlot;
      target.LetterIndex = cell.LetterIndex;
      cell.Letter.clear();
      cell.WordSlot = -1;
      cell.LetterIndex = -1;
    }
  }
  Emit(report, PlayEvent::OfRow(PlayEvent::ClearFinished, f.ClearCount));
  // Reset after the loops, which still compare against it.
  f.FallRow = -1;
  f.FallColumn = -1;
  f.RowDone = false;
  report.allSlotsChanged = true;
}
