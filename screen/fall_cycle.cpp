// The fall cycle: drawing the next idiom into a word slot, choosing which waiting
// character falls next, and the fall timer's tick (sideways hops past stacks, falling
// one row, landing, and dropping the next ball).
#include "screen/screen_form.h"
#include "store/builtin_idioms.h"

namespace {
constexpr int kBuiltinCount = kBuiltinIdiomCount;  // draw values below this are built-in entries
}  // namespace

void TPomuranScrForm::ChooseNextIdiom() {
  PlayField& f = field_;
  WordPools& p = pools_;
  auto onScreen = [&](const std::u16string& idiom) {
    for (const auto& slotIdiom : f.SlotIdioms)
      if (slotIdiom == idiom) return true;
    return false;
  };

  // 1. Draw until an entry is accepted that is unused in this cycle and not on screen.
  // When every unused entry repeats an idiom on screen (the added file can repeat an
  // idiom), no draw could ever be accepted: a new cycle is started then, so the draw
  // always ends. The screen never holds more idioms than it has slots, and the built-in
  // table alone has more distinct idioms than that, so after a new cycle a draw succeeds.
  const IdiomEntry* entry = nullptr;
  for (;;) {
    bool anyAcceptable = false;
    if (!p.PriorityActive) {
      for (int d = 0; d < kBuiltinCount && !anyAcceptable; ++d)
        anyAcceptable = !p.BuiltinUsed[d] && !onScreen(p.BuiltinIdioms[d].Idiom);
    }
    for (int a = 0; a < p.AddedCount && !anyAcceptable; ++a)
      anyAcceptable = !p.AddedUsed[a] && !onScreen(p.AddedIdioms[a].Idiom);
    if (!anyAcceptable) {
      if (p.PriorityActive) {
        // Only added idioms could be drawn and all of them are on screen or used.
        p.PriorityActive = false;
      } else {
        p.BuiltinUsed.assign(kBuiltinCount, false);
        p.BuiltinUsedCount = 0;
        if (p.AddedCount > 0) {
          p.AddedUsed.assign(p.AddedCount, false);
          p.AddedUsedCount = 0;
        }
      }
      continue;
    }
    int d = p.PriorityActive ? random_.Next(p.AddedCount) + kBuiltinCount : random_.Next(p.AddedCount + kBuiltinCount);
    if (d < kBuiltinCount) {
      if (p.BuiltinUsed[d] || onScreen(p.BuiltinIdioms[d].Idiom)) continue;
      p.BuiltinUsed[d] = true;
      ++p.BuiltinUsedCount;
      entry = &p.BuiltinIdioms[d];
    } else {
      int a = d - kBuiltinCount;
      if (p.AddedUsed[a] || onScreen(p.AddedIdioms[a].Idiom)) continue;
      p.AddedUsed[a] = true;
      ++p.AddedUsedCount;
      if (p.AddedUsedCount == p.AddedCount) p.PriorityActive = false;
      entry = &p.AddedIdioms[a];
    }
    break;
  }

  // 2. The lowest free slot. There are as many slots as rows plus the entry row, and at
  // most one idiom per row, so a free slot always exists when an idiom is drawn.
  int s = 0;
  while (s < static_cast<int>(f.SlotIdioms.size()) && !f.SlotIdioms[s].empty()) ++s;
  if (s == static_cast<int>(f.SlotIdioms.size())) return;
  f.SlotIdioms[s] = entry->Idiom;
  f.NewestSlot = s;

  // 3. A new cycle once every entry has been used.
  if (p.BuiltinUsedCount + p.AddedUsedCount == p.AddedCount + kBuiltinCount) {
    p.BuiltinUsed.assign(kBuiltinCount, false);
    p.BuiltinUsedCount = 0;
    if (p.AddedCount > 0) {
      p.AddedUsed.assign(p.AddedCount, false);
      p.AddedUsedCount = 0;
    }
  }

  // 4. Bars.
  f.MeaningLabels[s]->SetCaption(entry->Meaning + u" ");
  f.ReadingLabels[s]->SetCaption(entry->Reading + u" ");

  // 5. Row: directly above the row of the last landing.
  const int r = f.FallRow + 1;
  f.MeaningLabels[s]->SetTop(Img1->Top() + geometry_.cell * (f.TopRow - r));
  f.SlotRows[s] = r;
  f.NewestRow = r;

  // 6. Meanings from the start when asked for.
  if (imiHyoji_ && r <= f.TopRow) f.MeaningLabels[s]->SetVisible(true);

  // 7. Colours: one in twenty idioms has four balls of one colour.
  std::array<int, 4> colours;
  if (random_.Next(20) != 0) {
    for (int k = 0; k < 4; ++k) colours[k] = random_.Next(4);
  } else {
    colours.fill(random_.Next(4));
  }
  for (int k = 0; k < 4; ++k) {
    f.BallColours[s][k] = colours[k];
    f.BallImages[s][k]->SetPicture(ballPictures_[colours[k]]);
  }

  // 8. Letters: black on yellow and green, white on pink and purple.
  for (int k = 0; k < 4; ++k) {
    std::u16string letter = k < static_cast<int>(entry->Idiom.size()) ? entry->Idiom.substr(k, 1) : u"";
    f.LetterLabels[s][k]->SetCaption(letter + u" ");
    f.LetterLabels[s][k]->SetFontColor(colours[k] == 0 || colours[k] == 2 ? platform::clBlack : platform::clWhite);
  }
  if (options_.observer) options_.observer->IdiomChosen(s, r, entry->Idiom);
}

void TPomuranScrForm::DropNextBall() {
  PlayField& f = field_;
  const int slotCount = static_cast<int>(f.SlotIdioms.size());
  auto pending = [&](int slot, int k) {
    return !f.LetterLabels[slot][k]->Visible() && !f.LetterLabels[slot][k]->Caption().empty();
  };
  auto acceptable = [&](int a, int k) {
    if (!pending(a, k)) return false;
    for (int i = 0; i < slotCount; ++i)
      if (i != a && f.SlotRows[i] < f.SlotRows[a] && pending(i, k)) return false;
    return !(f.NewestRow > f.TopRow && a == f.NewestSlot);
  };
  // The random pick repeats until accepted. Every call comes after an idiom has been
  // drawn into a row inside the well, so some character is always acceptable; the check
  // below keeps a state where none is from turning into an endless loop.
  bool any = false;
  for (int a = 0; a < slotCount && !any; ++a)
    for (int k = 0; k < 4 && !any; ++k) any = acceptable(a, k);
  if (!any) return;
  int a, k;
  do {
    a = random_.Next(f.TopRow + 2);
    k = random_.Next(4);
  } while (!acceptable(a, k));

  f.FallingBall = f.BallImages[a][k];
  f.FallSlot = a;
  f.FallIndex = k;
  const int b = random_.Next(4);
  f.FallingBall->MoveTo(Img1->Left() + geometry_.cell * b, Img1->Top() - geometry_.cell);
  f.FallColumn = b;
  f.FallRow = f.TopRow + 1;
  f.FallingLabel = f.LetterLabels[a][k];
  f.FallingLabel->MoveTo(f.FallingBall->Left() + geometry_.Scale(6), f.FallingBall->Top() + geometry_.Scale(10));
  f.FallingBall->SetVisible(true);
  f.FallingLabel->SetVisible(true);
  f.BallInPlay = true;
  if (options_.observer) options_.observer->BallDropped(a, k, b);
}

bool TPomuranScrForm::ColumnBlocked(int column) const {
  const PlayField& f = field_;
  const int below = f.FallRow - 2;
  if (below >= 0 && below < static_cast<int>(f.Cells.size()) && f.Cells[below][column].Occupied()) return true;
  return f.FallRow == f.TopRow + 1 && f.Cells[f.TopRow][column].Occupied();
}

void TPomuranScrForm::MoveBallToColumn(int column) {
  PlayField& f = field_;
  f.FallingBall->SetLeft(Img1->Left() + geometry_.cell * column);
  f.FallingLabel->SetLeft(f.FallingBall->Left() + geometry_.Scale(6));
}

void TPomuranScrForm::Timer1Timer() {
  PlayField& f = field_;

  // 1. Sideways past stacks that reach two rows below the ball.
  if (f.FallColumn >= 0 && f.FallingBall) {
    int lastMove = -1;
    if (f.FallColumn < f.FallIndex) {
      for (int c = f.FallColumn; c <= f.FallIndex - 1; ++c)
        if (ColumnBlocked(c)) MoveBallToColumn(lastMove = c + 1);
    } else if (f.FallColumn > f.FallIndex) {
      for (int c = f.FallColumn; c >= f.FallIndex + 1; --c)
        if (ColumnBlocked(c)) MoveBallToColumn(lastMove = c - 1);
    }
    if (lastMove >= 0) f.FallColumn = lastMove;
    if (f.FallRow == f.SlotRows[f.FallSlot] + 2 || (f.FallRow == f.TopRow + 1 && f.SlotRows[f.FallSlot] == f.TopRow)) {
      f.FallColumn = f.FallIndex;
      MoveBallToColumn(f.FallColumn);
    }
  }

  // 2. Fall one row while the cell below is free.
  if (f.FallRow > 0 && f.FallColumn >= 0 && !f.Cells[f.FallRow - 1][f.FallColumn].Occupied()) {
    --f.FallRow;
    f.FallingBall->SetTop(f.FallingBall->Top() + geometry_.cell);
    f.FallingLabel->SetTop(f.FallingLabel->Top() + geometry_.cell);
    return;
  }

  // 3. Landing.
  if (f.BallInPlay) {
    f.BallInPlay = false;
    Timer1->SetEnabled(false);
    TMap& cell = f.Cells[f.FallRow][f.FallColumn];
    cell.Letter = f.FallingLabel->Caption();
    cell.WordSlot = f.FallSlot;
    cell.LetterIndex = f.FallIndex;
    if (options_.observer) options_.observer->BallLanded(f.FallSlot, f.FallIndex, f.FallRow, f.FallColumn);
    bool full = true;
    for (int c = 0; c < 4; ++c) full = full && f.Cells[f.FallRow][c].Occupied();
    if (full) {
      StartCompletion();
      return;
    }
  }

  // 4. The next ball.
  if (f.FallRow <= f.TopRow && f.FallRow == f.NewestRow) ChooseNextIdiom();
  DropNextBall();
  if (sound_) PlayEffect(0);
  Timer1->SetEnabled(true);
}
