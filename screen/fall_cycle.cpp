// The fall cycle: drawing the next idiom into a word slot, choosing which waiting
// character falls next, and the fall timer's tick (sideways hops past stacks, falling
// one row, landing, and dropping the next ball).
#include "screen/play_model.h"
#include "store/builtin_idioms.h"

namespace {
constexpr int kBuiltinCount = kBuiltinIdiomCount;  // draw values below this are built-in entries
}  // namespace

void PlayModel::StartNewCycle() {
  WordPools& p = pools_;
  p.BuiltinUsed.assign(kBuiltinCount, false);
  p.BuiltinUsedCount = 0;
  if (p.AddedCount > 0) {
    p.AddedUsed.assign(p.AddedCount, false);
    p.AddedUsedCount = 0;
  }
}

void PlayModel::ChooseNextIdiom(StepReport& report) {
  PlayField& f = field_;
  WordPools& p = pools_;
  auto onScreen = [&](const std::u16string& idiom) {
    for (const IdiomSlot& slot : f.Slots)
      if (slot.Idiom == idiom) return true;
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
      // With priority on, only added idioms could be drawn and all of them are on screen
      // or used: the priority ends.
      if (p.PriorityActive)
        p.PriorityActive = false;
      else
        StartNewCycle();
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
  while (s < static_cast<int>(f.Slots.size()) && !f.Slots[s].Idiom.empty()) ++s;
  if (s == static_cast<int>(f.Slots.size())) return;
  f.Slots[s].Idiom = entry->Idiom;
  f.NewestSlot = s;

  // 3. A new cycle once every entry has been used.
  if (p.BuiltinUsedCount + p.AddedUsedCount == p.AddedCount + kBuiltinCount) StartNewCycle();

  // 4. Bars.
  f.Slots[s].InUse = true;
  f.Slots[s].Meaning = entry->Meaning;
  f.Slots[s].Reading = entry->Reading;

  // 5. Row: directly above the row of the last landing.
  const int r = f.FallRow + 1;
  f.Slots[s].Row = r;
  f.NewestRow = r;

  // 6. Meanings from the start when asked for.
  if (settings_.showMeanings && r <= f.TopRow) f.Slots[s].MeaningShown = true;

  // 7. Colours: one in twenty idioms has four balls of one colour.
  std::array<int, 4> colours;
  if (random_.Next(20) != 0) {
    for (int k = 0; k < 4; ++k) colours[k] = random_.Next(4);
  } else {
    colours.fill(random_.Next(4));
  }
  f.Slots[s].BallColours = colours;

  // 8. Letters, each waiting to fall.
  for (int k = 0; k < 4; ++k) {
    f.Slots[s].Letters[k] = k < static_cast<int>(entry->Idiom.size()) ? entry->Idiom.substr(k, 1) : u"";
    f.Slots[s].LetterStates[k] = LetterState::Waiting;
  }
  report.SlotChanged(s);
  Emit(report, PlayEvent::Chosen(s, r, entry->Idiom));
}

void PlayModel::DropNextBall(StepReport& report) {
  PlayField& f = field_;
  const int slotCount = static_cast<int>(f.Slots.size());
  // A character may fall when it waits, no idiom in a lower row still waits with a
  // character in the same place, and it is not of an idiom drawn into the entry row.
  auto acceptable = [&](int a, int k) {
    if (!Pending(a, k)) return false;
    for (int i = 0; i < slotCount; ++i)
      if (i != a && f.Slots[i].Row < f.Slots[a].Row && Pending(i, k)) return false;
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

  f.FallSlot = a;
  f.FallIndex = k;
  const int b = random_.Next(4);
  f.FallColumn = b;
  f.FallRow = f.TopRow + 1;
  f.Slots[a].BallPlaces[k] = BallPlace{f.FallRow, b};
  f.Slots[a].LetterStates[k] = LetterState::Dropped;
  f.Slots[a].BallShown[k] = true;
  f.BallInPlay = true;
  report.SlotChanged(a);
  Emit(report, PlayEvent::Dropped(a, k, b));
}

bool PlayModel::ColumnBlocked(int column) const {
  const PlayField& f = field_;
  const int below = f.FallRow - 2;
  if (below >= 0 && below < static_cast<int>(f.Cells.size()) && f.Cells[below][column].Occupied()) return true;
  return f.FallRow == f.TopRow + 1 && f.Cells[f.TopRow][column].Occupied();
}

void PlayModel::MoveBallToColumn(int column) { field_.Slots[field_.FallSlot].BallPlaces[field_.FallIndex].column = column; }

StepReport PlayModel::FallTick() {
  PlayField& f = field_;
  StepReport report;
  report.next = TimerForState();

  // 1. Sideways past stacks that reach two rows below the ball; in the row above its
  // idiom's row the ball takes its own column.
  // A clearing lets go of the fall slot and column; the next drop takes new ones.
  if (f.FallColumn >= 0 && f.FallSlot >= 0) {
    int lastMove = -1;
    if (f.FallColumn < f.FallIndex) {
      for (int c = f.FallColumn; c <= f.FallIndex - 1; ++c)
        if (ColumnBlocked(c)) MoveBallToColumn(lastMove = c + 1);
    } else if (f.FallColumn > f.FallIndex) {
      for (int c = f.FallColumn; c >= f.FallIndex + 1; --c)
        if (ColumnBlocked(c)) MoveBallToColumn(lastMove = c - 1);
    }
    if (lastMove >= 0) f.FallColumn = lastMove;
    if (f.FallRow == f.Slots[f.FallSlot].Row + 2 || (f.FallRow == f.TopRow + 1 && f.Slots[f.FallSlot].Row == f.TopRow)) {
      f.FallColumn = f.FallIndex;
      MoveBallToColumn(f.FallColumn);
    }
    report.SlotChanged(f.FallSlot);
  }

  // 2. Fall one row while the cell below is free.
  if (f.FallRow > 0 && f.FallColumn >= 0 && !f.Cells[f.FallRow - 1][f.FallColumn].Occupied()) {
    --f.FallRow;
    if (f.FallSlot >= 0) {
      --f.Slots[f.FallSlot].BallPlaces[f.FallIndex].row;
      report.SlotChanged(f.FallSlot);
    }
    return report;
  }

  // 3. Landing.
  bool landed = false;
  if (f.BallInPlay) {
    f.BallInPlay = false;
    landed = true;
    TMap& cell = f.Cells[f.FallRow][f.FallColumn];
    cell.Letter = f.Slots[f.FallSlot].Letters[f.FallIndex] + u" ";
    cell.WordSlot = f.FallSlot;
    cell.LetterIndex = f.FallIndex;
    Emit(report, PlayEvent::Landed(f.FallSlot, f.FallIndex, f.FallRow, f.FallColumn));
    bool full = true;
    for (int c = 0; c < 4; ++c) full = full && f.Cells[f.FallRow][c].Occupied();
    if (full) {
      StartCompletion(report);
      report.next = TimerForState();
      return report;
    }
  }

  // 4. The next ball.
  if (f.FallRow <= f.TopRow && f.FallRow == f.NewestRow) ChooseNextIdiom(report);
  DropNextBall(report);
  Emit(report, PlayEvent::Sound(0));
  report.next = TimerForState(landed);
  return report;
}
