// The play state of one screen as plain data: the cells of the well, the word slots with
// their idioms, letters, ball colours and bars, the ball in motion and the
// completion/clearing state. It holds no controls: the screen form draws from it, and
// the rules (screen/play_model.h) change it. It lives in one model per screen, never in
// globals, so two screens never disturb each other.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/idiom_entry.h"

// One cell of the well (rows 0 .. TopRow) or of the entry row (TopRow + 1).
struct TMap {
  int32_t X = 0;  // 50 x column, from the left edge of the well's inside
  int32_t Y = 0;  // 50 x (TopRow - row), from the top edge of the well's inside
  std::u16string Letter;     // the resting letter as shown (character and a space); empty = free
  int32_t WordSlot = -1;     // slot of the idiom whose ball rests here
  int32_t LetterIndex = -1;  // index 0..3 of that character in its idiom
  bool Occupied() const { return !Letter.empty(); }
};

// Where a letter of a slot is in its life: not drawn (or cleared away), waiting to fall,
// or dropped (falling or resting in the well, its letter shown).
enum class LetterState : uint8_t { None, Waiting, Dropped };

// Where a dropped ball (and its letter) is drawn, in rows and columns of the well: the
// falling ball's place, or its cell, lowered while the rows below it are cleared.
struct BallPlace {
  int row = 0, column = 0;
  bool operator==(const BallPlace& o) const { return row == o.row && column == o.column; }
};

// One word slot: the idiom it holds, its texts and bars, and the state of its four
// characters and their balls. A screen has TopRow + 2 of them.
struct IdiomSlot {
  std::u16string Idiom;  // empty = free slot
  bool InUse = false;    // holds an idiom whose row has not been cleared
  std::u16string Meaning, Reading;
  int Row = -1;                                   // row the idiom fills; -1 none
  bool MeaningShown = false, ReadingShown = false;  // the bars beside the slot's row
  std::array<std::u16string, 4> Letters;          // the idiom's characters
  std::array<LetterState, 4> LetterStates = {LetterState::None, LetterState::None, LetterState::None,
                                             LetterState::None};
  std::array<bool, 4> BallShown = {false, false, false, false};  // a dropped ball is shown (blinking hides it)
  std::array<BallPlace, 4> BallPlaces = {};
  std::array<int, 4> BallColours = {-1, -1, -1, -1};  // 0..3, -1 none
};

struct PlayField {
  int TopRow = 0;
  std::vector<std::array<TMap, 4>> Cells;  // [row][column], rows 0 .. TopRow + 1
  std::vector<IdiomSlot> Slots;            // TopRow + 2 word slots

  // The character in motion (-1: none, after a clearing).
  int FallSlot = -1;
  int FallIndex = -1;
  int FallColumn = 0;
  int FallRow = 0;
  bool BallInPlay = false;
  int NewestSlot = 0;
  int NewestRow = 0;

  // Row completion and clearing.
  bool RowDone = false;
  bool ClearAll = false;
  int BlinkCount = 0;
  bool RemovePhase = false;
  int RemoveRow = 0;
  int ClearCount = 0;

  int PictureIndex = 0;

  // Rows the stack above the cleared rows has sunk so far while a clearing removes rows
  // one per tick; the cells and slot rows move down only when the clearing ends, so a
  // bar is drawn at its slot's row less this.
  int SunkRows() const { return RemovePhase ? RemoveRow : 0; }
};

// The two word pools and their draw state.
struct WordPools {
  std::vector<IdiomEntry> BuiltinIdioms;
  std::vector<bool> BuiltinUsed;
  int BuiltinUsedCount = 0;
  std::vector<IdiomEntry> AddedIdioms;
  std::vector<bool> AddedUsed;
  int AddedCount = 0;
  int AddedUsedCount = 0;
  bool PriorityActive = false;
};
