// Painting and change tracking of pictures and labels.
#include "platform/forms/graphic_controls.h"

#include "platform/forms/form.h"

namespace platform {

void GraphicControl::SetBounds(const Rect& bounds) {
  ControlPlace& place = places_[index_];
  if (bounds == place.bounds) return;
  if (place.visible) owner_.Invalidate(place.bounds);
  place.bounds = bounds;
  if (place.visible) owner_.Invalidate(place.bounds);
}

void GraphicControl::SetVisible(bool visible) {
  if (visible == places_[index_].visible) return;
  if (visible) PrepareToShow();
  ControlPlace& place = places_[index_];
  place.visible = visible;
  owner_.Invalidate(place.bounds);
}

void GraphicControl::Repaint() {
  if (Visible()) owner_.Invalidate(Bounds());
}

void PictureControl::SetPicture(std::shared_ptr<const Bitmap> picture) {
  picture_ = std::move(picture);
  runsValid_ = false;
  if (autoSize_ && picture_) SetBounds(Rect{Left(), Top(), picture_->width(), picture_->height()});
  Repaint();
}

void PictureControl::SetStretch(bool stretch) {
  stretch_ = stretch;
  Repaint();
}

void PictureControl::SetTransparent(bool transparent, Color key) {
  transparent_ = transparent;
  key_ = key;
  runsValid_ = false;
  Repaint();
}

void PictureControl::Paint(Canvas& canvas, const Rect& clip) {
  if (!picture_ || picture_->empty()) return;
  // A stretched picture is picked from its source as it is drawn: no stretched copy beside
  // it (the background's would be as large as the screen, the well frame's a megabyte).
  const bool stretched = stretch_ && (picture_->width() != Width() || picture_->height() != Height());
  if (!transparent_) {
    if (stretched) {
      DrawStretched(canvas.Pixels(), *picture_, Bounds(), clip);
    } else {
      DrawBitmap(canvas.Pixels(), *picture_, Left(), Top(), clip);
    }
    return;
  }
  // The runs of the picture's opaque pixels are made once per picture: a repaint of a
  // small area inside the well's keyed hole then copies nothing.
  if (!runsValid_) {
    runs_ = OpaqueRuns(*picture_, key_);
    runsValid_ = true;
  }
  if (stretched) {
    runs_.DrawStretched(canvas.Pixels(), *picture_, Bounds(), clip);
  } else {
    runs_.Draw(canvas.Pixels(), *picture_, Left(), Top(), clip);
  }
}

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

void LabelControl::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  if (autoSize_) FitToCaption();
}

void LabelControl::FitToCaption() {
  fitPending_ = caption_.empty() && !Visible();
  if (!fitPending_) MeasureCaption();
}

void LabelControl::PrepareToShow() {
  if (fitPending_ && autoSize_) MeasureCaption();
  fitPending_ = false;
}

void LabelControl::MeasureCaption() {
  Size size = MeasureText(font_, caption_.empty() ? std::u16string(u" ") : caption_);
  if (caption_.empty()) size.width = 0;
  SetBounds(Rect{Left(), Top(), size.width, size.height});
}

void LabelControl::Paint(Canvas& canvas, const Rect& clip) {
  if (!transparentBackground_) FillRect(canvas.Pixels(), clip, background_);
  if (!caption_.empty()) canvas.PaintText(Bounds(), clip, caption_, font_, align_, wordWrap_);
}

}  // namespace platform
