// Graphic controls: pictures and labels that have no window of their own. Their form
// keeps them in z-order, paints them into its back buffer and gives each mouse event to
// the topmost visible control under the pointer. Every change of a control tells the
// form which rectangles to repaint.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/canvas.h"
#include "platform/forms/control_places.h"

namespace platform {

class Form;

// Extra: the side buttons (back, forward).
enum class MouseButton { Left, Right, Middle, Extra };

class GraphicControl {
 public:
  // The control's place is kept by its form, among those of the form's other controls.
  GraphicControl(Form& owner, ControlPlaces& places) : owner_(owner), places_(places), index_(places.Add()) {}
  virtual ~GraphicControl() = default;
  GraphicControl(const GraphicControl&) = delete;
  GraphicControl& operator=(const GraphicControl&) = delete;

  const Rect& Bounds() const { return places_[index_].bounds; }
  int Left() const { return Bounds().left; }
  int Top() const { return Bounds().top; }
  int Width() const { return Bounds().width; }
  int Height() const { return Bounds().height; }
  void SetBounds(const Rect& bounds);
  void SetLeft(int left) { SetBounds(Rect{left, Top(), Width(), Height()}); }
  void SetTop(int top) { SetBounds(Rect{Left(), top, Width(), Height()}); }
  void SetWidth(int width) { SetBounds(Rect{Left(), Top(), width, Height()}); }
  void SetHeight(int height) { SetBounds(Rect{Left(), Top(), Width(), height}); }
  void MoveTo(int left, int top) { SetBounds(Rect{left, top, Width(), Height()}); }

  bool Visible() const { return places_[index_].visible; }
  void SetVisible(bool visible);

  // Mouse events in control coordinates. A control without handlers still receives the
  // events under it and ignores them.
  std::function<void(int x, int y)> OnMouseMove;
  std::function<void(MouseButton button, int x, int y)> OnMouseDown;

  virtual void Paint(Canvas& canvas, const Rect& clip) = 0;
  // Called when a hidden control is about to be shown, before its place is repainted.
  virtual void PrepareToShow() {}
  // Whether Paint sets every pixel of area (inside Bounds) without looking at what lies
  // below; the form then skips everything beneath this control there.
  virtual bool PaintsOpaquely(const Rect& area) const { return false; }

 protected:
  void Repaint();  // the whole control needs painting again
  Form& owner_;

 private:
  ControlPlaces& places_;
  size_t index_;
};

class PictureControl : public GraphicControl {
 public:
  using GraphicControl::GraphicControl;

  // Pictures are shared, not copied: the ball templates hand one bitmap to many balls.
  void SetPicture(std::shared_ptr<const Bitmap> picture);
  const std::shared_ptr<const Bitmap>& Picture() const { return picture_; }
  void SetStretch(bool stretch);
  // Pixels of the key colour are not drawn (the well's inside, the balls' corners).
  void SetTransparent(bool transparent, Color key = clBlack);
  // With AutoSize the control takes the picture's size when the picture is set.
  void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }

  void Paint(Canvas& canvas, const Rect& clip) override;
  bool PaintsOpaquely(const Rect& area) const override;

 private:
  std::shared_ptr<const Bitmap> picture_;
  OpaqueRuns runs_;  // of the picture, for the key
  bool runsValid_ = false;
  bool stretch_ = false, transparent_ = false, autoSize_ = false;
  Color key_ = clBlack;
};

class LabelControl : public GraphicControl {
 public:
  using GraphicControl::GraphicControl;

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(const std::u16string& caption);
  const Font& GetFont() const { return font_; }
  void SetFont(const Font& font);
  void SetFontColor(Color color);
  // Opaque labels fill their rectangle with the background colour first.
  void SetBackground(bool transparent, Color color = clBtnFace);
  Color BackgroundColor() const { return background_; }
  bool TransparentBackground() const { return transparentBackground_; }
  void SetAlignment(TextAlign align);
  void SetWordWrap(bool wordWrap);
  // With AutoSize the label takes the size of its caption (one line). A hidden label with
  // no caption is measured only when it is shown: measuring loads its font, and a label
  // that is never shown (the music name when no music plays) need not pay for that.
  void SetAutoSize(bool autoSize);

  void Paint(Canvas& canvas, const Rect& clip) override;
  bool PaintsOpaquely(const Rect&) const override { return !transparentBackground_; }
  void PrepareToShow() override;

 private:
  void FitToCaption();
  void MeasureCaption();
  bool fitPending_ = false;  // hidden without a caption: measured when shown
  std::u16string caption_;
  Font font_;
  Color background_ = clBtnFace;
  bool transparentBackground_ = false;
  TextAlign align_ = TextAlign::Left;
  bool wordWrap_ = false, autoSize_ = true;
};

}  // namespace platform
