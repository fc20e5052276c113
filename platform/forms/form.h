// A form: one window with graphic controls painted by the form itself, timers, and the
// window's events turned into handler calls. The same class runs on both backends; the
// backend's FormHost does the window work.
//
// A handler that throws HandlerError (or any std::exception) has its error shown in the
// standard error box, and the program goes on, as the user expects of a window program.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/forms/band_compositor.h"
#include "platform/backend.h"
#include "platform/forms/graphic_controls.h"
#include "platform/timing/timer.h"

namespace platform {

enum ShiftBits : unsigned { kShift = 1, kCtrl = 2, kAlt = 4 };

class Form {
 public:
  explicit Form(const FormStyle& style);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // The first form made in a process is the main form: closing it ends the message loop.
  bool IsMainForm() const;

  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& bounds);
  int ClientWidth() const { return bounds_.width; }
  int ClientHeight() const { return bounds_.height; }
  Color BackgroundColor() const { return color_; }
  void SetBackgroundColor(Color color);
  void SetColorKey(bool enabled, Color key);
  bool ColorKeyEnabled() const { return colorKey_; }
  void SetImeEnabled(bool enabled) { host_->SetImeEnabled(enabled); }
  // With mouse preview on, the form's own mouse handlers see every mouse event, in window
  // coordinates, before the control under the pointer does, as its key handler sees every
  // key: a window that answers any touch of the mouse needs no handler on each control.
  void SetMousePreview(bool preview) { mousePreview_ = preview; }
  uintptr_t NativeHandle() const { return host_->NativeHandle(); }

  void Show();
  bool Visible() const { return visible_; }
  // Runs OnClose, hides the window and, for the main form, ends the message loop.
  void Close();
  bool Closed() const { return closed_; }

  PictureControl* AddPicture();
  LabelControl* AddLabel();
  Timer* AddTimer();

  std::function<void()> OnShow;
  std::function<void()> OnClose;
  std::function<void(unsigned key, unsigned shift)> OnKeyDown;
  std::function<void(int x, int y)> OnMouseMove;
  std::function<void(MouseButton button, int x, int y)> OnMouseDown;
  std::function<void(int width, int height)> OnResize;
  // Returns true when the command was handled and the message result is 1.
  std::function<bool(unsigned command)> OnSysCommand;

  // Tells `handler` when the console display turns off (false) or on again (true).
  void WatchDisplayPower(std::function<void(bool on)> handler);
  // While painting is held nothing is drawn and no area is handed to the host; letting go
  // repaints the whole form once.
  void HoldPainting(bool hold);
  bool PaintingHeld() const { return paintingHeld_; }

  // Painting: controls report changes here; the host asks for areas to be drawn with
  // PaintArea, which composes them band by band and presents each band to the host (nothing,
  // while painting is held). Paint draws an area into any canvas.
  void Invalidate(const Rect& area);
  void PaintArea(const Rect& area);
  void Paint(Canvas& canvas, const Rect& area);
  // The topmost visible control under the point, or null for the bare form.
  GraphicControl* ControlAt(int x, int y) const;

  // Entry points for the backend's window events.
  void DispatchMouseMove(int x, int y);
  void DispatchMouseDown(MouseButton button, int x, int y);
  void DispatchKeyDown(unsigned key, unsigned shift);
  bool DispatchSysCommand(unsigned command);
  void DispatchTimer(Timer& timer);
  // The native window's client area has this size now, whoever changed it.
  void DispatchResize(int width, int height);
  void DispatchDisplayPower(bool on);
  // The native window was destroyed from outside (a child window goes with its parent):
  // the form counts as closed and, as the main form, ends the message loop.
  void DispatchWindowDestroyed();

  FormHost& Host() { return *host_; }
  const std::vector<std::unique_ptr<Timer>>& Timers() const { return timers_; }

 private:
  template <typename F>
  void Guarded(F&& handler);

  std::unique_ptr<FormHost> host_;
  BandCompositor compositor_;
  ControlPlaces places_;  // the controls' places, same order; declared before them, so freed after
  std::vector<std::unique_ptr<GraphicControl>> controls_;  // z-order, bottom first
  std::vector<std::unique_ptr<Timer>> timers_;
  Rect bounds_;
  Color color_ = clBtnFace;
  bool colorKey_ = false;
  bool mousePreview_ = false;
  bool visible_ = false, closed_ = false;
  bool paintingHeld_ = false;
  std::function<void(bool on)> onDisplayPower_;
};

}  // namespace platform
