// Row completion and clearing: a completed row shows its reading and meaning and its
// balls blink; a one-coloured row, or the top row, clears the stack from the bottom one
// row per tick while everything above sinks, then play resumes.
#include "screen/screen_form.h"

namespace {
constexpr int kBlinkTicks = 20;
constexpr int kClearPauseTicks = 30;  // 3 seconds at 100 ms
}  // namespace

void TPomuranScrForm::StartCompletion() {
  PlayField& f = field_;
  if (sound_) PlayEffect(1);
  f.RowDone = true;
  f.ReadingLabels[f.FallSlot]->SetTop(f.MeaningLabels[f.FallSlot]->Top());
  f.ReadingLabels[f.FallSlot]->SetVisible(true);
  f.MeaningLabels[f.FallSlot]->SetVisible(true);
  const auto colourOf = [&](int c) {
    const TMap& cell = f.Cells[f.FallRow][c];
    return f.BallColours[cell.WordSlot][cell.LetterIndex];
  };
  const bool oneColour = colourOf(0) == colourOf(1) && colourOf(1) == colourOf(2) && colourOf(2) == colourOf(3);
  if (oneColour || f.FallRow == f.TopRow) f.ClearAll = true;
  if (options_.observer) options_.observer->RowCompleted(f.FallRow, f.ClearAll);
  f.BlinkCount = 0;
  SeikaiTimer->SetEnabled(true);
}

void TPomuranScrForm::ToggleBallsOfRow(int row) {
  for (int c = 0; c < 4; ++c) {
    const TMap& cell = field_.Cells[row][c];
    if (cell.WordSlot < 0) continue;
    auto* ball = field_.BallImages[cell.WordSlot][cell.LetterIndex];
    ball->SetVisible(!ball->Visible());
  }
}

void TPomuranScrForm::SetBallsOfRowVisible(int row, bool visible) {
  for (int c = 0; c < 4; ++c) {
    const TMap& cell = field_.Cells[row][c];
    if (cell.WordSlot >= 0) field_.BallImages[cell.WordSlot][cell.LetterIndex]->SetVisible(visible);
  }
}

void TPomuranScrForm::SeikaiTimerTimer() {
  PlayField& f = field_;
  if (!f.RowDone) return;
  const int B = f.ClearAll ? kClearPauseTicks : 0;
  ++f.BlinkCount;

  if (f.BlinkCount >= B && f.BlinkCount < B + kBlinkTicks) {
    ToggleBallsOfRow(f.FallRow);
    if (f.ClearAll)
      for (int r = 0; r < f.FallRow; ++r) ToggleBallsOfRow(r);
  }

  if (f.BlinkCount == B + kBlinkTicks) {
    SetBallsOfRowVisible(f.FallRow, true);
    if (!f.ClearAll) {
      f.RowDone = false;
      SeikaiTimer->SetEnabled(false);
      Timer1->SetEnabled(true);
    } else {
      if (sound_) PlayEffect(2);
      for (int r = 0; r < f.FallRow; ++r) SetBallsOfRowVisible(r, true);
      f.RemoveRow = 0;
      if (options_.observer) options_.observer->ClearStarted(f.FallRow);
      if (f.FallRow == f.TopRow && !noShow_) {
        // A new background, different from the one shown. When it cannot be loaded the
        // old one stays (and stays the current one), and the clearing goes on.
        const int count = static_cast<int>(pictureList_.size());
        if (count >= 2) {
          int next;
          do next = random_.Next(count); while (next == f.PictureIndex);
          bool loaded = LoadBackground(next);
          if (loaded) f.PictureIndex = next;
          if (options_.observer) options_.observer->BackgroundChanged(next, loaded);
        }
      }
      f.RemovePhase = true;
    }
  }

  if (f.BlinkCount > B + kBlinkTicks && f.ClearAll && f.RemovePhase) RemoveBottomRow();
}

void TPomuranScrForm::RemoveBottomRow() {
  PlayField& f = field_;
  const int row = f.RemoveRow;
  for (int c = 0; c < 4; ++c) {
    TMap& cell = f.Cells[row][c];
    if (cell.WordSlot >= 0) {
      f.BallImages[cell.WordSlot][cell.LetterIndex]->SetVisible(false);
      auto* letter = f.LetterLabels[cell.WordSlot][cell.LetterIndex];
      letter->SetVisible(false);
      letter->SetCaption(std::u16string());
      letter->MoveTo(0, 0);
    }
    cell.Letter.clear();
    cell.WordSlot = -1;
    cell.LetterIndex = -1;
  }
  const int slotCount = static_cast<int>(f.SlotIdioms.size());
  for (int i = 0; i < slotCount; ++i) {
    if (f.SlotRows[i] != row || f.MeaningLabels[i]->Caption().empty()) continue;
    f.MeaningLabels[i]->SetCaption(std::u16string());
    f.MeaningLabels[i]->SetVisible(false);
    f.MeaningLabels[i]->SetTop(0);
    f.ReadingLabels[i]->SetCaption(std::u16string());
    f.ReadingLabels[i]->SetVisible(false);
    f.ReadingLabels[i]->SetTop(0);
    f.SlotIdioms[i].clear();
    f.SlotRows[i] = -1;
  }
  for (int i = row + 1; i < static_cast<int>(f.Cells.size()); ++i) {
    for (int c = 0; c < 4; ++c) {
      const TMap& cell = f.Cells[i][c];
      if (!cell.Occupied()) continue;
      auto* ball = f.BallImages[cell.WordSlot][cell.LetterIndex];
      auto* letter = f.LetterLabels[cell.WordSlot][cell.LetterIndex];
      ball->SetTop(ball->Top() + geometry_.cell);
      letter->SetTop(letter->Top() + geometry_.cell);
    }
  }
  for (int i = 0; i < slotCount; ++i) {
    if (f.SlotRows[i] <= row || f.MeaningLabels[i]->Caption().empty()) continue;
    f.MeaningLabels[i]->SetTop(f.MeaningLabels[i]->Top() + geometry_.cell);
    if (f.ReadingLabels[i]->Visible()) f.ReadingLabels[i]->SetTop(f.ReadingLabels[i]->Top() + geometry_.cell);
  }
  if (options_.observer) options_.observer->RowRemoved(row);
  ++f.RemoveRow;
  if (f.RemoveRow == f.FallRow + 1) {
    f.ClearAll = false;
    f.RemovePhase = false;
    f.ClearCount = f.FallRow + 1;
    FinishClearing();
  }
}

void TPomuranScrForm::FinishClearing() {
  PlayField& f = field_;
  f.FallSlot = -1;
  f.FallIndex = -1;
  f.NewestRow -= f.ClearCount;
  const int slotCount = static_cast<int>(f.SlotIdioms.size());
  for (int i = 0; i < slotCount; ++i) {
    if (f.SlotRows[i] <= f.FallRow || f.MeaningLabels[i]->Caption().empty()) continue;
    f.SlotRows[i] -= f.ClearCount;
    if (imiHyoji_) f.MeaningLabels[i]->SetVisible(true);
  }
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
  if (options_.observer) options_.observer->ClearFinished(f.ClearCount);
  f.FallRow = -1;
  f.FallColumn = -1;
  f.RowDone = false;
  SeikaiTimer->SetEnabled(false);
  Timer1->SetEnabled(true);
}
