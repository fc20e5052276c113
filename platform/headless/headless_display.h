// The headless backend's windows, for tests: each form's window is recorded (bounds,
// visibility, colour key, input method) and painted into an in-memory frame. Its clock is
// virtual (platform/headless/headless_clock.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pictures/bitmap.h"
#include "platform/forms/form.h"
#include "platform/headless/headless_clock.h"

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

}  // namespace platform::headless
