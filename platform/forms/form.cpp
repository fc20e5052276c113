// Form behaviour shared by both backends: control list and z-order, repaint areas,
// painting in z-order, mouse routing to the topmost control, and guarded handlers.
#include "platform/forms/form.h"

#include <exception>

#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/text/text.h"

namespace platform {
namespace {
Form* g_mainForm = nullptr;
}  // namespace

Form::Form(const FormStyle& style) {
  if (!g_mainForm) g_mainForm = this;
  host_ = CreateFormHost(*this, style);
}

Form::~Form() {
  timers_.clear();
  controls_.clear();
  if (host_) host_->Destroy();
  if (g_mainForm == this) g_mainForm = nullptr;
}

bool Form::IsMainForm() const { return g_mainForm == this; }

void Form::SetBounds(const Rect& bounds) {
  bool resized = bounds.width != bounds_.width || bounds.height != bounds_.height;
  bounds_ = bounds;
  host_->SetBounds(bounds);
  if (resized) {
    Guarded([&] {
      if (OnResize) OnResize(bounds.width, bounds.height);
    });
  }
}

void Form::SetBackgroundColor(Color color) {
  color_ = color;
  Invalidate(Rect{0, 0, bounds_.width, bounds_.height});
}

void Form::SetColorKey(bool enabled, Color key) {
  colorKey_ = enabled;
  host_->SetColorKey(enabled, key);
}

void Form::Show() {
  if (visible_) return;
  visible_ = true;
  // The whole form is marked before the window shows, so showing it paints it once.
  Invalidate(Rect{0, 0, bounds_.width, bounds_.height});
  host_->SetVisible(true);
  Guarded([&] {
    if (OnShow) OnShow();
  });
}

void Form::Close() {
  if (closed_) return;
  closed_ = true;
  Guarded([&] {
    if (OnClose) OnClose();
  });
  visible_ = false;
  host_->SetVisible(false);
  for (auto& timer : timers_) timer->SetEnabled(false);
  if (IsMainForm()) QuitMessageLoop(0);
}

PictureControl* Form::AddPicture() {
  controls_.push_back(std::make_unique<PictureControl>(*this, places_));
  return static_cast<PictureControl*>(controls_.back().get());
}

LabelControl* Form::AddLabel() {
  controls_.push_back(std::make_unique<LabelControl>(*this, places_));
  return static_cast<LabelControl*>(controls_.back().get());
}

Timer* Form::AddTimer() {
  timers_.push_back(std::make_unique<Timer>(*this));
  return timers_.back().get();
}

void Form::WatchDisplayPower(std::function<void(bool on)> handler) {
  onDisplayPower_ = std::move(handler);
  host_->WatchDisplayPower();
}

void Form::HoldPainting(bool hold) {
  if (hold == paintingHeld_) return;
  paintingHeld_ = hold;
  if (!hold) host_->Invalidate(Rect{0, 0, bounds_.width, bounds_.height});
}

void Form::Invalidate(const Rect& area) {
  if (paintingHeld_) return;  // letting go repaints everything
  Rect clipped = Intersect(area, Rect{0, 0, bounds_.width, bounds_.height});
  if (!clipped.empty()) host_->Invalidate(clipped);
}

void Form::PaintArea(const Rect& area) {
  if (paintingHeld_) return;
  compositor_.Compose(*this, area, *host_);
}

void Form::Paint(Canvas& canvas, const Rect& area) {
  if (paintingHeld_) return;
  // Painting starts at the topmost control that covers the whole area opaquely (the
  // full-screen background picture, mostly): nothing beneath it would show. The scan
  // reads the places and visits only controls that enclose the area.
  size_t first = 0;
  bool covered = false;
  for (size_t i = places_.size(); i-- > 0;) {
    const ControlPlace& place = places_[i];
    if (place.visible && Encloses(place.bounds, area) && controls_[i]->PaintsOpaquely(area)) {
      first = i;
      covered = true;
      break;
    }
  }
  if (!covered) FillRect(canvas.Pixels(), area, color_);
  for (size_t i = first; i < places_.size(); ++i) {
    const ControlPlace& place = places_[i];
    if (!place.visible) continue;
    Rect clip = Intersect(area, place.bounds);
    if (!clip.empty()) controls_[i]->Paint(canvas, clip);
  }
}

GraphicControl* Form::ControlAt(int x, int y) const {
  for (size_t i = places_.size(); i-- > 0;)
    if (places_[i].visible && places_[i].bounds.contains(x, y)) return controls_[i].get();
  return nullptr;
}

template <typename F>
void Form::Guarded(F&& handler) {
  // After a halt nothing more is handled: the process is on its way out.
  if (HaltRequested()) return;
  try {
    handler();
  } catch (const ProcessHalt& halt) {
    RequestHalt(halt.exitCode);
  } catch (const HandlerError& e) {
    ShowErrorBox(e.message());
  } catch (const std::exception& e) {
    ShowErrorBox(FromUtf8(e.what()));
  }
}

void Form::DispatchMouseMove(int x, int y) {
  Guarded([&] {
    GraphicControl* control = ControlAt(x, y);
    if (OnMouseMove && (mousePreview_ || !control)) OnMouseMove(x, y);
    if (control && !closed_ && control->OnMouseMove) control->OnMouseMove(x - control->Left(), y - control->Top());
  });
}

void Form::DispatchMouseDown(MouseButton button, int x, int y) {
  Guarded([&] {
    GraphicControl* control = ControlAt(x, y);
    if (OnMouseDown && (mousePreview_ || !control)) OnMouseDown(button, x, y);
    if (control && !closed_ && control->OnMouseDown)
      control->OnMouseDown(button, x - control->Left(), y - control->Top());
  });
}

void Form::DispatchKeyDown(unsigned key, unsigned shift) {
  Guarded([&] {
    if (OnKeyDown) OnKeyDown(key, shift);
  });
}

bool Form::DispatchSysCommand(unsigned command) {
  bool handled = false;
  Guarded([&] { handled = OnSysCommand && OnSysCommand(command); });
  return handled;
}

void Form::DispatchTimer(Timer& timer) {
  if (!timer.Enabled() || closed_) return;
  Guarded([&] { timer.Fire(); });
}

void Form::DispatchWindowDestroyed() {
  visible_ = false;
  if (closed_) return;
  closed_ = true;
  for (auto& timer : timers_) timer->SetEnabled(false);
  if (IsMainForm()) QuitMessageLoop(0);
}

void Form::DispatchDisplayPower(bool on) {
  if (closed_) return;
  Guarded([&] {
    if (onDisplayPower_) onDisplayPower_(on);
  });
}

void Form::DispatchResize(int width, int height) {
  // The form's own SetBounds has recorded its size already; only a change made from outside
  // (the host of a child window resizing it) is new here.
  if (width == bounds_.width && height == bounds_.height) return;
  bounds_.width = width;
  bounds_.height = height;
  Invalidate(Rect{0, 0, width, height});
  Guarded([&] {
    if (OnResize) OnResize(width, height);
  });
}

}  // namespace platform
