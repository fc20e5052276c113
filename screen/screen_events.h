// What happens on the screen, told to an observer: the simulator prints these as JSON
// lines and the soak test checks the play field after each of them. A step's events are
// told in order once the step is done, so the play field the observer reads is the one
// after the whole step. The screen works the same with no observer.
#pragma once
#include <string>

class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void IdiomChosen(int slot, int row, const std::u16string& idiom) {}
  virtual void BallDropped(int slot, int index, int entryColumn) {}
  virtual void BallLanded(int slot, int index, int row, int column) {}
  virtual void RowCompleted(int row, bool clearAll) {}
  virtual void ClearStarted(int throughRow) {}
  virtual void RowRemoved(int row) {}
  virtual void ClearFinished(int rowsCleared) {}
  virtual void BackgroundChanged(int pictureIndex, bool loaded) {}
  virtual void EffectPlayed(int channel) {}
};
