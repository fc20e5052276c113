// The controls of a dialog: real window controls (buttons, check boxes, a radio group, a
// track bar, a list box) and the light ones the dialog paints itself (labels, pictures).
//
// Each control keeps its own state here, the same on both backends. The backend mirrors
// every change into its native control and turns the user's input into the User* calls,
// which behave exactly as the user's action: a check box toggles and runs its click
// handler, a radio group changes its item and runs its handler, and so on. A test on the
// headless backend calls the same User* functions.
//
// Setting a check box or a radio group from code runs its click handler when the state
// changes, as the component library the dialogs were designed with does; a dialog's
// load-time behaviour depends on it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/pictures/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/base/geometry.h"

namespace platform {

class DialogForm;

enum class ControlKind { Button, CheckBox, RadioGroup, TrackBar, ListBox, Label, Picture };

// What changed in a control, so the backend updates only that.
enum class ControlChange { Caption, Enabled, Visible, Font, Colors, State, Items, Bounds, Picture };

class WindowControl {
 public:
  WindowControl(DialogForm& owner, ControlKind kind, const Rect& bounds, const std::u16string& caption);
  virtual ~WindowControl() = default;
  WindowControl(const WindowControl&) = delete;
  WindowControl& operator=(const WindowControl&) = delete;

  ControlKind Kind() const { return kind_; }
  DialogForm& Owner() const { return owner_; }
  // Labels and pictures have no window of their own: the dialog paints them.
  bool IsGraphic() const { return kind_ == ControlKind::Label || kind_ == ControlKind::Picture; }

  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& bounds);
  const std::u16string& Caption() const { return caption_; }
  void SetCaption(const std::u16string& caption);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  const Font& GetFont() const { return font_; }
  void SetFont(const Font& font);
  void SetFontColor(Color color);
  // The colour behind the control's text. Transparent controls show the dialog's colour.
  Color BackgroundColor() const { return background_; }
  bool TransparentBackground() const { return transparent_; }
  void SetBackground(bool transparent, Color color);

 protected:
  void Changed(ControlChange what);
  // Runs a user action so that an error it raises is shown and the program goes on.
  void AsUser(const std::function<void()>& action);

  DialogForm& owner_;

 private:
  ControlKind kind_;
  Rect bounds_;
  std::u16string caption_;
  Font font_;
  Color background_;
  bool transparent_ = true;
  bool enabled_ = true, visible_ = true;
};

class Button : public WindowControl {
 public:
  Button(DialogForm& owner, const Rect& bounds, const std::u16string& caption)
      : WindowControl(owner, ControlKind::Button, bounds, caption) {}
  std::function<void()> OnClick;
  // The user pressed the button (mouse, Space, or a driver's BM_CLICK).
  void UserClick();
};

class CheckBox : public WindowControl {
 public:
  CheckBox(DialogForm& owner, const Rect& bounds, const std::u16string& caption)
      : WindowControl(owner, ControlKind::CheckBox, bounds, caption) {}
  bool Checked() const { return checked_; }
  // Runs OnClick when the state changes.
  void SetChecked(bool checked);
  std::function<void()> OnClick;
  // The user clicked the box: it toggles and OnClick runs.
  void UserClick();

 private:
  bool checked_ = false;
};

class RadioGroup : public WindowControl {
 public:
  RadioGroup(DialogForm& owner, const Rect& bounds, const std::u16string& caption,
             std::vector<std::u16string> items)
      : WindowControl(owner, ControlKind::RadioGroup, bounds, caption), items_(std::move(items)) {}
  const std::vector<std::u16string>& Items() const { return items_; }
  int ItemIndex() const { return itemIndex_; }
  // Selects an item (-1 for none; out-of-range values are clamped). Runs OnClick when the
  // selection changes.
  void SetItemIndex(int index);
  std::function<void()> OnClick;
  // The user picked an item (mouse, arrow keys). Picking the selected one does nothing.
  void UserSelect(int index);
  // Where the backend puts item i: the items share the area below the caption.
  Rect ItemBounds(int index) const;

 private:
  std::vector<std::u16string> items_;
  int itemIndex_ = -1;
};

class TrackBar : public WindowControl {
 public:
  TrackBar(DialogForm& owner, const Rect& bounds, int minimum, int maximum, int position)
      : WindowControl(owner, ControlKind::TrackBar, bounds, std::u16string()),
        min_(minimum), max_(maximum), position_(Clamp(position)) {}
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetPosition(int position);
  // The user moved the thumb (mouse or arrow keys).
  void UserSetPosition(int position) { SetPosition(position); }

 private:
  int Clamp(int p) const { return p < min_ ? min_ : (p > max_ ? max_ : p); }
  int min_, max_, position_;
};

class ListBox : public WindowControl {
 public:
  ListBox(DialogForm& owner, const Rect& bounds) : WindowControl(owner, ControlKind::ListBox, bounds, std::u16string()) {}
  const std::vector<std::u16string>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  void Add(const std::u16string& item);
  // Replaces entry `index`, or appends when `index` is the end of the list.
  void Put(int index, const std::u16string& item);
  // Removes entry `index` (ignored when out of range); the selection is cleared.
  void Delete(int index);
  void Clear();
  int ItemIndex() const { return itemIndex_; }
  // Selects from code; runs no handler.
  void SetItemIndex(int index);
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int height) { itemHeight_ = height; Changed(ControlChange::Items); }
  int ScrollWidth() const { return scrollWidth_; }
  void SetScrollWidth(int width) { scrollWidth_ = width; Changed(ControlChange::Items); }
  std::function<void()> OnClick;
  // The user selected an entry (mouse or keyboard): OnClick runs.
  void UserSelect(int index);

 private:
  std::vector<std::u16string> items_;
  int itemIndex_ = -1;
  int itemHeight_ = 16;
  int scrollWidth_ = 0;
};

class Label : public WindowControl {
 public:
  Label(DialogForm& owner, const Rect& bounds, const std::u16string& caption);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wordWrap);
  // An auto-sized label takes the size of its caption (one line) at each change.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  std::function<void()> OnClick;
  std::function<void(int x, int y)> OnMouseMove;  // control coordinates

  void Fit();  // called on caption and font changes

 private:
  bool wordWrap_ = false, autoSize_ = false;
};

class Picture : public WindowControl {
 public:
  enum class Mode { Stretch, Fit };  // fill the box, or fit it keeping the proportions
  Picture(DialogForm& owner, const Rect& bounds, Mode mode)
      : WindowControl(owner, ControlKind::Picture, bounds, std::u16string()), mode_(mode) {}
  // `doubleSize`, when given, is the same picture made at twice its size: wherever the
  // picture is not drawn at its own size (above 96 DPI, or in a box of another size), that
  // one is scaled to the box, so a banner's text stays sharp at 150 % and 200 %.
  void SetPicture(std::shared_ptr<const Bitmap> picture, std::shared_ptr<const Bitmap> doubleSize = nullptr);
  void ClearPicture() { SetPicture(nullptr); }
  bool HasPicture() const { return picture_ != nullptr && !picture_->empty(); }
  const std::shared_ptr<const Bitmap>& Source() const { return picture_; }
  // Where the picture is drawn, in design pixels (top-left of the box); empty when there is none.
  Rect ShownBounds() const;
  // The picture as it is drawn at the dialog's DPI: ShownBounds at that DPI, area-averaged
  // from the largest picture given, so the backend copies it pixel for pixel and never
  // stretches it. Empty when there is none.
  const Bitmap& Shown() const;

 private:
  Mode mode_;
  std::shared_ptr<const Bitmap> picture_, doubleSize_;
  mutable std::shared_ptr<const Bitmap> shown_;  // made for the size in shownSize_
  mutable Size shownSize_;
};

}  // namespace platform
