// Win32-only: while a batch lives (the timers' pass), the areas the forms mark for
// repainting are collected per window and merged, and reach the windows when the batch
// ends: a moving ball and its letter, old and new place, become one area instead of four
// calls to the window system. Batches nest; each end hands over what was collected.
#pragma once

namespace platform {

class InvalidationBatch {
 public:
  InvalidationBatch();
  ~InvalidationBatch();
  InvalidationBatch(const InvalidationBatch&) = delete;
  InvalidationBatch& operator=(const InvalidationBatch&) = delete;
};

}  // namespace platform
