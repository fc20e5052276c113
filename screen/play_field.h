// The play state of one screen: the cells of the well, the word slots with their
// controls, the ball in motion and the completion/clearing state. It lives in the screen
// form (one per screen), never in globals, so two screens never disturb each other.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphic_controls.h"
#include "store/idiom_entry.h"

// One cell of the well (rows 0 .. TopRow) or of the entry row (TopRow + 1).
struct TMap {
  int32_t X = 0;  // 50 x column, from the left edge of the well's inside
  int32_t Y = 0;  // 50 x (TopRow - row), from the top edge of the well's inside
  std::u16string Letter;     // caption of the letter resting here; empty = free
  int32_t WordSlot = -1;     // slot of the idiom whose ball rests here
  int32_t LetterIndex = -1;  // index 0..3 of that character in its idiom
  bool Occupied() const { return !Letter.empty(); }
};

struct PlayField {
  int TopRow = 0;
  std::vector<std::array<TMap, 4>> Cells;  // [row][column], rows 0 .. TopRow + 1

  // Per word slot (TopRow + 2 slots).
  std::vector<std::u16string> SlotIdioms;  // empty = free slot
  std::vector<int> SlotRows;               // row the idiom fills; -1 none
  std::vector<std::array<platform::PictureControl*, 4>> BallImages;
  std::vector<std::array<platform::LabelControl*, 4>> LetterLabels;
  std::vector<std::array<int, 4>> BallColours;  // 0..3, -1 none
  std::vector<platform::LabelControl*> MeaningLabels;
  std::vector<platform::LabelControl*> ReadingLabels;

  // The character in motion.
  platform::PictureControl* FallingBall = nullptr;
  platform::LabelControl* FallingLabel = nullptr;
  int FallSlot = 0;
  int FallIndex = 0;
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
