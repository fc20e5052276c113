// The backend side of a form: one native window (or, headless, one recorded window with
// an in-memory back buffer). A form talks to its host only through these operations.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/colors.h"
#include "platform/geometry.h"

namespace platform {

class Form;

struct FormStyle {
  std::u16string caption;
  std::u16string className = u"TForm";  // the window class, named after the form's class
  bool borderless = true;
  bool topMost = false;       // stays above other windows (the full screen)
  bool toolWindow = false;    // no taskbar button
  uintptr_t parent = 0;       // non-zero: a child window of this native window
};

class FormHost {
 public:
  virtual ~FormHost() = default;
  virtual void SetBounds(const Rect& bounds) = 0;  // in parent (screen) coordinates
  virtual void SetVisible(bool visible) = 0;
  // Asks for `area` (client coordinates) to be painted: the host calls Form::PaintArea for
  // it, now or when its window system says so, merged with other areas as it likes.
  virtual void Invalidate(const Rect& area) = 0;
  // One finished band of a paint, at its place in the client area (band.Area(), rows contiguous); only
  // called from inside Form::PaintArea.
  virtual void PresentBand(const PixelView& band) = 0;
  // Colour-key transparency of the whole window: pixels of `key` show what lies below.
  virtual void SetColorKey(bool enabled, Color key) = 0;
  virtual void SetImeEnabled(bool enabled) = 0;
  // Asks the system to tell this window when the console display turns off or on again
  // (Form::DispatchDisplayPower); the request ends with the window.
  virtual void WatchDisplayPower() = 0;
  virtual void Destroy() = 0;                      // the native window goes away
  virtual uintptr_t NativeHandle() const = 0;
};

// Made by the backend for each form.
std::unique_ptr<FormHost> CreateFormHost(Form& form, const FormStyle& style);

}  // namespace platform
