// The headless backend's windows and clock, for tests: each form's window is recorded
// (bounds, visibility, colour key, input method) and painted into an in-memory frame;
// time is virtual and advances only when a test says so, firing the forms' timers in
// order, so a test can run a million ticks without waiting.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/form.h"

namespace platform::headless {

struct WindowState {
  Rect bounds;
  bool visible = false;
  bool colorKeyEnabled = false;
  Color colorKey = clBlack;
  bool imeEnabled = true;
  bool destroyed = false;
  bool watchesDisplayPower = false;  // asked for display on/off notifications
  uintptr_t parent = 0;
  FormStyle style;
};

// The recorded state of a form's window.
const WindowState& WindowOf(const Form& form);
// The form's picture as it is now (pending repaints are drawn first).
const Bitmap& FrameOf(Form& form);
// Writes a frame as a 24-bit BMP file, for a person to look at.
bool SaveFrameBmp(const Bitmap& frame, const std::string& path);
// How many pixels were repainted since the last call (a measure of repaint work).
uint64_t TakePaintedPixelCount(Form& form);

uint64_t Now();
// Fires every timer due up to Now() + ms, in time order, then sets the clock there.
void AdvanceClock(uint64_t ms);
// Jumps to the next due timer and fires it. False when no timer is enabled.
bool RunNextTimer();
// Forgets every timer and sets the clock back to 0 (test set-up).
void ResetClock();

// Called by ProcessPendingMessages, so a test can deliver "input" in the middle of a
// long handler.
void SetPendingMessageHook(void (*hook)(void* context), void* context);

}  // namespace platform::headless
