// State and behaviour of the dialog controls, shared by both backends. Every change is
// handed to the dialog's backend; user actions run through the dialog's error guard.
#include "platform/controls/window_controls.h"

#include <algorithm>

#include "platform/pictures/bitmap_scale.h"
#include "platform/controls/dialog_form.h"

namespace platform {

// The font and background start as the values in the dialog's style. Nothing is notified here: the
// backend learns of a new control through DialogPeer::ControlAdded, and Changed covers what
// happens afterwards.
WindowControl::WindowControl(DialogForm& owner, ControlKind kind, const Rect& bounds, const std::u16string& caption)
    : owner_(owner), kind_(kind), bounds_(bounds), caption_(caption), font_(owner.Style().font),
      background_(owner.Style().color) {}

void WindowControl::SetBounds(const Rect& bounds) {
  if (bounds == bounds_) return;
  bounds_ = bounds;
  Changed(ControlChange::Bounds);
}

// The label is refitted before the caption is announced, so an auto-sized label whose size changes
// sends Bounds first and Caption second, and the new bounds are in place by then.
void WindowControl::SetCaption(const std::u16string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (kind_ == ControlKind::Label) static_cast<Label*>(this)->Fit();
  Changed(ControlChange::Caption);
}

void WindowControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed(ControlChange::Enabled);
}

void WindowControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed(ControlChange::Visible);
}

void WindowControl::SetFont(const Font& font) {
  if (font == font_) return;
  font_ = font;
  if (kind_ == ControlKind::Label) static_cast<Label*>(this)->Fit();
  Changed(ControlChange::Font);
}

// Going through SetFont means a colour change reaches the backend as Font, not Colors.
void WindowControl::SetFontColor(Color color) {
  Font font = font_;
  font.color = color;
  SetFont(font);
}

void WindowControl::SetBackground(bool transparent, Color color) {
  transparent_ = transparent;
  background_ = color;
  Changed(ControlChange::Colors);
}

void WindowControl::Changed(ControlChange what) { owner_.NotifyChanged(*this, what); }

void WindowControl::AsUser(const std::function<void()>& action) { owner_.Guarded(action); }

void Button::UserClick() {
  if (!Enabled() || !Visible()) return;
  AsUser([this] {
    if (OnClick) OnClick();
  });
}

// The new state is stored and announced before OnClick runs, so the handler reads the new value,
// and setting that same value again inside it returns at once. An error from the handler leaves
// the state changed; it reaches the caller here, but is shown when the change came through
// UserClick.
void CheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed(ControlChange::State);
  if (OnClick) OnClick();
}

void CheckBox::UserClick() {
  if (!Enabled() || !Visible()) return;
  AsUser([this] { SetChecked(!checked_); });
}

void RadioGroup::SetItemIndex(int index) {
  // With three items, 7 becomes 2 and -5 becomes -1. With no items both limits are -1, so the
  // result is always "none".
  index = std::clamp(index, -1, static_cast<int>(items_.size()) - 1);
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Changed(ControlChange::State);
  if (OnClick) OnClick();
}

void RadioGroup::UserSelect(int index) {
  // The range is tested before SetItemIndex could clamp it, so a bad index from the backend is
  // ignored instead of selecting the last item.
  if (!Enabled() || !Visible() || index < 0 || index >= static_cast<int>(items_.size())) return;
  AsUser([this, index] { SetItemIndex(index); });
}

Rect RadioGroup::ItemBounds(int index) const {
  // The caption takes one text line at the top; the items share the rest in one column.
  const int count = std::max<int>(1, static_cast<int>(items_.size()));
  // Worked example: font height 13, group height 100 and three items give a caption of 15, a room
  // of 80 and items 26 high. Half the remainder of 2 goes above them, so they start 17, 43 and 69
  // below the group's top.
  const int captionHeight = GetFont().height + 2;
  const int room = Bounds().height - captionHeight - 5;
  const int itemHeight = std::max(1, room / count);
  const int top = captionHeight + 1 + (room % count) / 2;
  return Rect{Bounds().left + 8, Bounds().top + top + index * itemHeight, Bounds().width - 10, itemHeight};
}

void TrackBar::SetPosition(int position) {
  position = Clamp(position);
  if (position == position_) return;
  position_ = position;
  Changed(ControlChange::State);
}

void ListBox::Add(const std::u16string& item) {
  items_.push_back(item);
  Changed(ControlChange::Items);
}

void ListBox::Put(int index, const std::u16string& item) {
  if (index < 0 || index > Count()) return;
  if (index == Count())
    items_.push_back(item);
  else
    items_[index] = item;
  Changed(ControlChange::Items);
}

void ListBox::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
  // Later entries have moved up, so an old index could name another entry. The lost selection is
  // announced only as part of Items, with no separate State change.
  itemIndex_ = -1;
  Changed(ControlChange::Items);
}

void ListBox::Clear() {
  items_.clear();
  itemIndex_ = -1;
  Changed(ControlChange::Items);
}

void ListBox::SetItemIndex(int index) {
  // Unlike a radio group, an index out of range clears the selection instead of being clamped.
  if (index < -1 || index >= Count()) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Changed(ControlChange::State);
}

// OnClick runs even when the entry was already selected, because SetItemIndex's early return does
// not skip it.
void ListBox::UserSelect(int index) {
  if (!Enabled() || !Visible() || index < 0 || index >= Count()) return;
  AsUser([this, index] {
    SetItemIndex(index);
    if (OnClick) OnClick();
  });
}

Label::Label(DialogForm& owner, const Rect& bounds, const std::u16string& caption)
    : WindowControl(owner, ControlKind::Label, bounds, caption) {}

void Label::SetWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  Changed(ControlChange::Caption);
}

void Label::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  Fit();
}

void Label::Fit() {
  if (!autoSize_) return;
  // A space stands in for an empty caption, so the label keeps the height of a text line.
  Size size = MeasureText(GetFont(), Caption().empty() ? std::u16string(u" ") : Caption());
  SetBounds(Rect{Bounds().left, Bounds().top, size.width, size.height});
}

void Picture::SetPicture(std::shared_ptr<const Bitmap> picture, std::shared_ptr<const Bitmap> doubleSize) {
  picture_ = std::move(picture);
  doubleSize_ = std::move(doubleSize);
  // Shown compares only sizes, so without this reset a new picture drawn at the same size would
  // still appear as the old one.
  shown_ = nullptr;
  Changed(ControlChange::Picture);
}

Rect Picture::ShownBounds() const {
  const Rect& box = Bounds();
  if (!HasPicture()) return Rect{box.left, box.top, 0, 0};
  if (mode_ == Mode::Stretch) return box;
  // Fit: the largest size with the picture's proportions that the box holds.
  const int64_t pw = picture_->width(), ph = picture_->height();
  // Width is tried first. A 400x100 picture in a 200x200 box becomes 200x50; a 100x400 one would
  // be 800 high, so the height is set to 200 and the width becomes 50. The products are computed
  // in 64 bits.
  int w = box.width, h = static_cast<int>(ph * box.width / pw);
  if (h > box.height) {
    h = box.height;
    w = static_cast<int>(pw * box.height / ph);
  }
  // Integer division can reach zero for very flat or narrow pictures: 1000x2 in a box 100 wide
  // gives height 0, raised here to 1.
  return Rect{box.left, box.top, std::max(w, 1), std::max(h, 1)};
}

const Bitmap& Picture::Shown() const {
  static const Bitmap kNone;
  if (!HasPicture()) return kNone;
  const Rect scaled = ScaleRect(ShownBounds(), Owner().Dpi());
  // The scaled copy is made on first use and kept until the size differs, which also catches a
  // change of DPI or bounds. The returned reference lasts only until the copy is replaced.
  if (!shown_ || shownSize_.width != scaled.width || shownSize_.height != scaled.height) {
    shown_ = PictureAtSize(picture_, doubleSize_, scaled.width, scaled.height);
    // The backends copy four-byte pixels; a picture used at its own size may be kept in three.
    if (shown_ && shown_->layout() != PixelLayout::kFourBytes)
      shown_ = std::make_shared<const Bitmap>(WithLayout(*shown_, PixelLayout::kFourBytes));
    shownSize_ = Size{scaled.width, scaled.height};
  }
  return shown_ ? *shown_ : kNone;
}

}  // namespace platform
