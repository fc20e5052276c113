// The rules of the play as functions on data. A step (the fall tick, the completion tick,
// a new idiom, the next ball) changes the play field, reports what happened in order
// (for the sounds, the observer and the background) and which slots the screen must
// redraw, and says which of the two timers runs next with what delay. The fall timer and
// the completion timer are never both on because the model's state names one of them.
// Nothing here knows of controls or windows; the random generator is the only platform
// piece it uses, shared with the music player so a fixed seed replays the same game.
#pragma once
#include <string>
#include <vector>

#include "platform/base/random.h"
#include "screen/play_field.h"

// Something a step did that the screen answers outside the play field.
struct PlayEvent {
  enum Kind {
    IdiomChosen,       // slot, row, idiom
    BallDropped,       // slot, index, column (entry column)
    BallLanded,        // slot, index, row, column
    RowCompleted,      // row, flag (clears everything up to it)
    ClearStarted,      // row (the clearing goes through it)
    RowRemoved,        // row
    ClearFinished,     // row = rows cleared
    BackgroundWanted,  // index: the picture to show next; the screen says whether it loaded
    Effect,            // index = channel: 0 appear, 1 row done, 2 clearing
  } kind = Effect;
  int slot = -1, index = -1, row = -1, column = -1;
  bool flag = false;
  std::u16string idiom;

  static PlayEvent Make(Kind kind, int slot, int index, int row, int column, bool flag = false) {
    PlayEvent e;
    e.kind = kind;
    e.slot = slot;
    e.index = index;
    e.row = row;
    e.column = column;
    e.flag = flag;
    return e;
  }
  static PlayEvent Chosen(int slot, int row, const std::u16string& idiom) {
    PlayEvent e = Make(IdiomChosen, slot, -1, row, -1);
    e.idiom = idiom;
    return e;
  }
  static PlayEvent Dropped(int slot, int index, int column) { return Make(BallDropped, slot, index, -1, column); }
  static PlayEvent Landed(int slot, int index, int row, int column) {
    return Make(BallLanded, slot, index, row, column);
  }
  static PlayEvent Completed(int row, bool clearsAll) { return Make(RowCompleted, -1, -1, row, -1, clearsAll); }
  static PlayEvent OfRow(Kind kind, int row) { return Make(kind, -1, -1, row, -1); }
  static PlayEvent Background(int picture) { return Make(BackgroundWanted, -1, picture, -1, -1); }
  static PlayEvent Sound(int channel) { return Make(Effect, -1, channel, -1, -1); }
};

enum class PlayTimer { Fall, Completion };

// Which timer runs after a step: the other one is off. `restart` starts the interval over
// from now (the ball landed and the fall timer was stopped for it); otherwise a running
// timer keeps its rhythm.
struct NextTimer {
  PlayTimer timer = PlayTimer::Fall;
  int delayMs = 0;
  bool restart = false;
};

struct StepReport {
  std::vector<PlayEvent> events;
  std::vector<int> changedSlots;  // slots whose balls, letters or bars changed
  bool allSlotsChanged = false;   // the whole stack moved or was reset
  NextTimer next;
  void SlotChanged(int slot) { changedSlots.push_back(slot); }
};

// The settings the rules read.
struct PlaySettings {
  int topRow = 1;                 // the well's highest row (from the screen's height)
  bool showMeanings = false;      // every meaning is shown from the start
  int fallIntervalMs = 750;       // the fall timer's delay
  int pictureCount = 0;           // background pictures to change between
  bool changeBackground = false;  // backgrounds are shown (and change on a full clearing)
};

class PlayModel {
 public:
  static constexpr int kCompletionIntervalMs = 100;

  explicit PlayModel(platform::Random& random) : random_(random) {}

  // Sizes the well and its slots for the settings; the field starts empty.
  void Setup(const PlaySettings& settings);

  // Parts of a step, used at the start and by the steps below; they add to `report` and
  // leave its timer to the caller.
  // Empties the well and every slot.
  void ResetField(StepReport& report);
  // Draws the next idiom into the lowest free slot, in the row above the last landing.
  void ChooseNextIdiom(StepReport& report);
  // Picks which waiting character falls next and puts its ball in the entry row.
  void DropNextBall(StepReport& report);

  // The fall timer's tick: hops past stacks, falls a row, lands, or drops the next ball.
  StepReport FallTick();
  // The completion timer's tick: blinks the completed row, then clears rows one by one.
  StepReport CompletionTick();
  // The screen shows picture `index` after a BackgroundWanted event (it loaded).
  void BackgroundShown(int index) { field_.PictureIndex = index; }

  // The timer the state asks for (completion while a row is done, else the fall).
  NextTimer TimerForState(bool restart = false) const;

  const PlayField& Field() const { return field_; }
  // Replaces the play state, e.g. with one a test has set up; it must be sized by Setup.
  void SetField(const PlayField& field) { field_ = field; }
  const WordPools& Pools() const { return pools_; }
  WordPools& Pools() { return pools_; }
  const PlaySettings& Settings() const { return settings_; }

 private:
  bool Pending(int slot, int k) const { return field_.Slots[slot].LetterStates[k] == LetterState::Waiting; }
  bool ColumnBlocked(int column) const;
  void MoveBallToColumn(int column);
  void StartCompletion(StepReport& report);
  void ToggleBallsOfRow(int row, StepReport& report);
  void SetBallsOfRowShown(int row, bool shown, StepReport& report);
  void RemoveBottomRow(StepReport& report);
  void FinishClearing(StepReport& report);
  void StartNewCycle();
  static void Emit(StepReport& report, PlayEvent event) { report.events.push_back(std::move(event)); }

  platform::Random& random_;
  PlaySettings settings_;
  PlayField field_;
  WordPools pools_;
};
