// Painting and change tracking of pictures and labels.
#include "platform/graphic_controls.h"

#include "platform/form.h"

namespace platform {

// Both places are marked: the old one so that what lay beneath shows again, the new one so that
// the control appears there. Equal bounds return early, so setting them again costs no painting.
void GraphicControl::SetBounds(const Rect& bounds) {
  if (bounds == bounds_) return;
  if (visible_) owner_.Invalidate(bounds_);
  bounds_ = bounds;
  if (visible_) owner_.Invalidate(bounds_);
}

void GraphicControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Not guarded by visible_, unlike the other setters: a control just hidden must have its area
  // painted too, or its last image would stay on the window.
  owner_.Invalidate(bounds_);
}

void GraphicControl::Repaint() {
  if (visible_) owner_.Invalidate(bounds_);
}

void PictureControl::SetPicture(std::shared_ptr<const Bitmap> picture) {
  picture_ = std::move(picture);
  // Paint checks the kept copy only by its size, so without this a new picture would show the old
  // one's pixels.
  scaledValid_ = false;
  // SetBounds marks nothing when the new picture has the old size, hence the Repaint after it.
  if (autoSize_ && picture_) SetBounds(Rect{Left(), Top(), picture_->width(), picture_->height()});
  Repaint();
}

void PictureControl::SetStretch(bool stretch) {
  stretch_ = stretch;
  scaledValid_ = false;
  Repaint();
}

void PictureControl::SetTransparent(bool transparent, Color key) {
  transparent_ = transparent;
  key_ = key;
  // The key colour is applied while drawing, so the stretched copy stays valid.
  Repaint();
}

void PictureControl::Paint(Canvas& canvas, const Rect& clip) {
  if (!picture_ || picture_->empty()) return;
  const Bitmap* source = picture_.get();
  if (stretch_ && (picture_->width() != Width() || picture_->height() != Height())) {
    // The stretched copy is kept, so a repaint of a small area costs only a copy.
    if (!scaledValid_ || scaled_.width() != Width() || scaled_.height() != Height()) {
      // SetBounds need not drop the copy: one made at 100 by 50 is remade here once the control is
      // 120 by 50.
      scaled_ = picture_->Scaled(Width(), Height());
      scaledValid_ = true;
    }
    source = &scaled_;
  }
  DrawBitmap(canvas.Pixels(), *source, Left(), Top(), clip, transparent_, key_);
}

// True only if painting leaves no pixel of the area showing what is beneath. For a stretched
// picture the area is taken to lie within the control.
bool PictureControl::PaintsOpaquely(const Rect& area) const {
  if (!picture_ || picture_->empty() || transparent_) return false;
  // A stretched picture fills the control; an unstretched one only its own size from the corner.
  if (stretch_) return true;
  return Encloses(Rect{Left(), Top(), picture_->width(), picture_->height()}, area);
}

void LabelControl::SetCaption(const std::u16string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (autoSize_) FitToCaption();
  Repaint();
}

void LabelControl::SetFont(const Font& font) {
  font_ = font;
  if (autoSize_) FitToCaption();
  Repaint();
}

void LabelControl::SetFontColor(Color color) {
  if (font_.color == color) return;
  // A colour does not change the measured size, so no new fit is needed, unlike in SetFont.
  font_.color = color;
  Repaint();
}

void LabelControl::SetBackground(bool transparent, Color color) {
  transparentBackground_ = transparent;
  background_ = color;
  Repaint();
}

void LabelControl::SetAlignment(TextAlign align) {
  align_ = align;
  Repaint();
}

void LabelControl::SetWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  Repaint();
}

// Switching it off keeps the bounds last fitted.
void LabelControl::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  if (autoSize_) FitToCaption();
}

void LabelControl::FitToCaption() {
  // A space is measured in place of an empty caption, so the label keeps the height of a line
  // while its width becomes 0.
  Size size = MeasureText(font_, caption_.empty() ? std::u16string(u" ") : caption_);
  if (caption_.empty()) size.width = 0;
  SetBounds(Rect{Left(), Top(), size.width, size.height});
}

void LabelControl::Paint(Canvas& canvas, const Rect& clip) {
  // Fills the whole clip, not Bounds(), so the caller must pass a clip already cut to the label.
  if (!transparentBackground_) FillRect(canvas.Pixels(), clip, background_);
  if (!caption_.empty()) canvas.PaintText(Bounds(), clip, caption_, font_, align_, wordWrap_);
}

}  // namespace platform
