// Dialogs on Win32: one top-level window per dialog with real child controls (owner-drawn
// push buttons for their coloured captions, check boxes, auto radio buttons, a track bar,
// a list box), and the labels, pictures and the radio group's frame painted by the dialog
// itself into a back buffer. Keyboard use goes through IsDialogMessage (a message filter
// of the application's loop), so Tab, Space and the arrow keys work as in any dialog.
//
// The portable controls hold the state; this file mirrors every change into the native
// controls and turns notifications into the controls' User* calls.
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <set>
#include <string>

#include "platform/backend_dialogs.h"
#include "platform/forms/application.h"
#include "platform/controls/dialog_form.h"
#include "platform/win32/message_filter.h"
#include "platform/win32/dib_info.h"
#include "platform/win32/coloured_check_box.h"
#include "platform/win32/late_bound.h"
#include "platform/win32/painted_text_report.h"
#include "platform/win32/win32_helpers.h"
#include "platform/win32/window_frame.h"

namespace platform {
namespace {

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

const wchar_t kDialogClass[] = L"PomuranDialog";
// Child ids start here and count up through nextId_, so a child's id can't equal IDOK (1) or
// IDCANCEL (2).
const int kFirstControlId = 100;  // below are IDOK and IDCANCEL, which the dialog keys send
// WS_CLIPCHILDREN keeps the dialog's own painting off the child windows; without it the BitBlt of
// the back buffer would cover them. The same style goes into the frame calculations, so a change
// here affects creation and LayOut together.
const DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

RECT ToRect(const Rect& r) { return RECT{r.left, r.top, r.right(), r.bottom()}; }

// Labels break lines at a lone carriage return too.
std::u16string LineBreaks(const std::u16string& text) {
  // DrawTextW needs a line feed after the carriage return to break dependably. "a\rb" becomes
  // "a\r\nb", "a\r\nb" passes unchanged, and a carriage return at the very end gets its line feed
  // too.
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) out += u'\n';
  }
  return out;
}

// The top-level windows of the living dialogs, shared by all peers and the message filter. The
// constructor adds a window and the destructor takes it out before destroying it, so the filter
// doesn't match a dead handle.
std::set<HWND>& DialogWindows() {
  static std::set<HWND> windows;
  return windows;
}

// True means the message has been consumed and must not be translated or dispatched again. The
// message usually names a child control, so the lookup goes by its root window; messages for
// windows that aren't dialogs of this file are left alone.
bool FilterDialogMessage(void* message) {
  MSG* msg = static_cast<MSG*>(message);
  // Messages posted to the thread have no window and can't belong to a dialog.
  if (!msg->hwnd) return false;
  HWND root = GetAncestor(msg->hwnd, GA_ROOT);
  if (!root || DialogWindows().count(root) == 0) return false;
  return IsDialogMessageW(root, msg) != 0;
}

LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs from each peer's constructor but works on the first call alone, so the class is registered
// and the filter added once. It has to come before CreateWindowExW, which needs the dialog class,
// and before the first track bar, whose class comes from the common controls.
void RegisterOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  static const auto initCommonControls =
      FunctionOf<decltype(&InitCommonControlsEx)>(LoadSideBySideSystemDll(L"comctl32.dll"), "InitCommonControlsEx");
  // The function is looked up at run time; if it isn't found, the step is skipped and the dialog
  // is still created.
  if (initCommonControls) initCommonControls(&controls);
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DialogProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = ProgramIcon(false);
  wc.hIconSm = ProgramIcon(true);
  wc.lpszClassName = kDialogClass;
  RegisterClassExW(&wc);
  AddMessageFilter(FilterDialogMessage);
}

// The native side of one DialogForm. Changes go from the form through ControlAdded and
// ControlChanged to Apply, which updates child windows or invalidates painted areas; user input
// comes back through DialogProc and Handle into the User* calls. Setting a check mark, track
// position or list selection by message sends no click or selection notification, so mirroring the
// state doesn't echo back as user input.
class Win32DialogPeer : public DialogPeer {
 public:
  Win32DialogPeer(DialogForm& form, const DialogStyle& style) : form_(form), style_(style) {
    RegisterOnce();
    exStyle_ = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | (style.taskbarButton ? WS_EX_APPWINDOW : 0);
    const Size client = form.ScaledClientSize();
    const RECT frame = FrameForClient(client.width, client.height, kWindowStyle, exStyle_, form.Dpi());
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // A first position, centred on the primary screen: on a screen 1920 wide a 400 wide frame
    // starts at 760. SetVisible centres the window again when it is first shown, by which time the
    // added controls may have changed its size.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    HWND owner = nullptr;
    // The cast relies on the peers in this program being made by CreateDialogPeer below. An owned
    // window stays above its owner, so a dialog opened from another one can't get lost behind it.
    if (style.owner) owner = static_cast<Win32DialogPeer&>(style.owner->Peer()).window_;
    // Made before the window, because messages already reach Handle while CreateWindowExW is
    // running. The brush also sits in brushes_, which frees it, so it must not be deleted
    // separately.
    formBrush_ = Brush(style.color);
    window_ = CreateWindowExW(exStyle_, kDialogClass, Wide(style.caption), kWindowStyle, x, y, width, height, owner,
                              nullptr, GetModuleHandleW(nullptr), this);
    if (window_) DialogWindows().insert(window_);
  }

  ~Win32DialogPeer() override {
    if (window_) {
      DialogWindows().erase(window_);
      // Clearing the pointer sends the messages that arrive during DestroyWindow to DefWindowProcW
      // instead of to a peer and form that are being taken down.
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      DestroyWindow(window_);
    }
    // The fonts and brushes go after the window and its children, which use them until they are
    // destroyed.
    for (auto& entry : natives_)
      if (entry.second.font) DeleteObject(entry.second.font);
    for (auto& entry : brushes_) DeleteObject(entry.second);
  }

  // Sets up the native side of one control: its font, its child windows if it has any, the reverse
  // lookup from window to control, and then its current state through Apply. Children are created
  // without WS_VISIBLE, so a control that starts hidden doesn't flash up first.
  void ControlAdded(WindowControl& control) override {
    Native& native = natives_[&control];
    native.painted = form_.ScaledBounds(control);
    native.font = CreateGdiFont(form_.ScaledFont(control));
    if (control.IsGraphic()) {
      Invalidate(form_.ScaledBounds(control));
      return;
    }
    const Rect b = form_.ScaledBounds(control);
    switch (control.Kind()) {
      case ControlKind::Button:
        // WS_GROUP on each control other than the later radio items ends the group before it.
        // Without it the arrow keys could run from a radio group on into the next control.
        native.windows.push_back(MakeChild(L"BUTTON", control.Caption(), BS_OWNERDRAW | WS_TABSTOP | WS_GROUP, 0, b));
        break;
      case ControlKind::CheckBox:
        // BS_CHECKBOX, not the automatic kind: a click doesn't change the mark by itself. It
        // reports BN_CLICKED, and the mark changes when ApplyState sends the control's state.
        native.windows.push_back(MakeChild(L"BUTTON", control.Caption(), BS_CHECKBOX | WS_TABSTOP | WS_GROUP, 0, b));
        break;
      case ControlKind::RadioGroup: {
        auto& group = static_cast<RadioGroup&>(control);
        for (size_t i = 0; i < group.Items().size(); ++i) {
          // Only the first item starts a group, so the system treats the items as one set and
          // clears the others when one is checked. The tab stop isn't set here; ApplyState gives
          // it to the right item.
          DWORD radioStyle = BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0);
          native.windows.push_back(
              MakeChild(L"BUTTON", group.Items()[i], radioStyle, 0, form_.ScaledItemBounds(group, int(i))));
        }
        Invalidate(b);
        break;
      }
      case ControlKind::TrackBar: {
        auto& bar = static_cast<TrackBar&>(control);
        HWND h = MakeChild(TRACKBAR_CLASSW, u"", TBS_HORZ | TBS_BOTH | TBS_AUTOTICKS | WS_TABSTOP | WS_GROUP, 0, b);
        // The range must be in place before ApplyState sends the position, since a track bar
        // limits its position to its range. MAKELPARAM packs both ends into 16 bits each.
        SendMessageW(h, TBM_SETRANGE, FALSE, MAKELPARAM(bar.Min(), bar.Max()));
        native.windows.push_back(h);
        break;
      }
      case ControlKind::ListBox:
        native.windows.push_back(MakeChild(L"LISTBOX", u"",
                                           LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP |
                                               WS_GROUP,
                                           WS_EX_CLIENTEDGE, b));
        break;
      default:
        break;
    }
    for (size_t i = 0; i < native.windows.size(); ++i) {
      // Registered before the first Apply, so that notifications and colour requests from these
      // windows can be traced to their control. The index tells the items of a radio group apart
      // and is 0 for the other kinds.
      byWindow_[native.windows[i]] = {&control, static_cast<int>(i)};
      SendMessageW(native.windows[i], WM_SETFONT, reinterpret_cast<WPARAM>(native.font), FALSE);
    }
    Apply(control, ControlChange::Enabled);
    Apply(control, ControlChange::Visible);
    // Items before State: a list box can't select a line that hasn't been added yet.
    Apply(control, ControlChange::Items);
    Apply(control, ControlChange::State);
  }

  void ControlChanged(WindowControl& control, ControlChange what) override {
    // Changes to a control that hasn't been added are ignored. Apply uses natives_[], which would
    // otherwise create an empty entry, and ApplyState would then read windows[0] from an empty
    // list.
    if (!natives_.count(&control)) return;
    Apply(control, what);
    // A caption or font that needs more room than it has grows its control, and the window.
    if (what == ControlChange::Caption || what == ControlChange::Font) LayOut(false);
  }

  void SetVisible(bool visible) override {
    if (!window_) return;
    if (visible) {
      // Later showings keep the place the user moved the window to, as shown_ is set from the
      // first one on.
      LayOut(!shown_);  // centred on the desktop when it first shows
      shown_ = true;
      ShowWindow(window_, SW_SHOW);
      SetForegroundWindow(window_);
      UpdateWindow(window_);
    } else {
      ShowWindow(window_, SW_HIDE);
    }
  }

  void SetEnabled(bool enabled) override {
    if (window_) EnableWindow(window_, enabled);
  }

  void SetCloseCommandEnabled(bool enabled) override {
    if (!window_) return;
    // Greying SC_CLOSE in the window menu disables the title bar's close button as well; the frame
    // is then redrawn to show it.
    EnableMenuItem(GetSystemMenu(window_, FALSE), SC_CLOSE, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    DrawMenuBar(window_);
  }

  // A nested loop that runs until the caller's flag turns true. The flag is a reference read again
  // after each message, so a handler run by DispatchMessageW can end the loop. It calls the dialog
  // filter itself, because its messages don't pass through the application's loop.
  void RunModalLoop(const bool& closeRequested) override {
    MSG msg;
    while (!closeRequested) {
      BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      // GetMessageW gives 0 for WM_QUIT and -1 for an error; both leave the loop. WM_QUIT has been
      // taken from the queue by then, so it is posted again with the same exit code.
      if (got <= 0) {
        // The program is ending: leave the quit request for the main loop.
        if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      if (FilterDialogMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  void QuitMainLoop(int exitCode) override { QuitMessageLoop(exitCode); }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  struct Native {
    // For a radio group, the position in this list is the item index that ApplyState and
    // ChildRef::item use.
    std::vector<HWND> windows;  // none for painted controls; one per item of a radio group
    HFONT font = nullptr;
    // Kept so that a control that moves or shrinks can have its old place repainted as well as the
    // new one.
    Rect painted;               // where a painted control was drawn last
  };
  struct ChildRef {
    WindowControl* control = nullptr;
    int item = 0;
  };

  // Each call takes a new id, so a radio group of three items uses three. The window starts
  // hidden, since WS_VISIBLE isn't among the styles.
  HWND MakeChild(const wchar_t* cls, const std::u16string& text, DWORD style, DWORD exStyle, const Rect& b) {
    return CreateWindowExW(exStyle, cls, Wide(text), WS_CHILD | style, b.left, b.top, b.width, b.height, window_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId_++)), GetModuleHandleW(nullptr),
                           nullptr);
  }

  // One brush per colour, kept until the peer is destroyed. Handlers for WM_CTLCOLORSTATIC return
  // these brushes to the system, which uses them after the handler has ended, so they must not be
  // freed earlier.
  HBRUSH Brush(Color color) {
    auto it = brushes_.find(color);
    if (it != brushes_.end()) return it->second;
    HBRUSH brush = CreateSolidBrush(ColorRefOf(color));
    brushes_[color] = brush;
    return brush;
  }

  void Invalidate(const Rect& area) {
    if (!window_ || area.empty()) return;
    RECT r = ToRect(area);
    InvalidateRect(window_, &r, FALSE);
  }

  // The one place where a portable change becomes a native one. The control must already have its
  // entry in natives_, which is why callers outside ControlAdded check first.
  void Apply(WindowControl& control, ControlChange what) {
    Native& native = natives_[&control];
    if (control.IsGraphic()) {
      // Whatever changed, a painted control is redrawn by invalidating both its old and its new
      // place. Painting happens later, in WM_PAINT, and reads the control's values at that time.
      Invalidate(native.painted);
      native.painted = form_.ScaledBounds(control);
      if (what == ControlChange::Font) {
        DeleteObject(native.font);
        native.font = CreateGdiFont(form_.ScaledFont(control));
      }
      Invalidate(form_.ScaledBounds(control));
      return;
    }
    switch (what) {
      case ControlChange::Caption:
        // The group's caption is painted by the dialog. Its child windows carry the item texts,
        // which the group's caption must not overwrite.
        if (control.Kind() == ControlKind::RadioGroup)
          Invalidate(form_.ScaledBounds(control));
        else
          for (HWND h : native.windows) SetWindowTextW(h, Wide(control.Caption()));
        break;
      case ControlChange::Enabled:
        for (HWND h : native.windows) EnableWindow(h, control.Enabled());
        break;
      case ControlChange::Visible:
        // SW_SHOWNA shows the child without activating it.
        for (HWND h : native.windows) ShowWindow(h, control.Visible() ? SW_SHOWNA : SW_HIDE);
        if (control.Kind() == ControlKind::RadioGroup) Invalidate(form_.ScaledBounds(control));
        break;
      case ControlChange::Font: {
        // The old font is deleted only after the children have the new one: WM_SETFONT hands over
        // the handle and the control doesn't copy the font.
        HFONT old = native.font;
        native.font = CreateGdiFont(form_.ScaledFont(control));
        for (HWND h : native.windows) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(native.font), TRUE);
        DeleteObject(old);
        Invalidate(form_.ScaledBounds(control));
        break;
      }
      case ControlChange::Colors:
        for (HWND h : native.windows) InvalidateRect(h, nullptr, TRUE);
        Invalidate(form_.ScaledBounds(control));
        break;
      case ControlChange::State:
        ApplyState(control, native);
        break;
      case ControlChange::Items:
        if (control.Kind() == ControlKind::ListBox) ApplyItems(static_cast<ListBox&>(control), native);
        break;
      case ControlChange::Bounds:
        if (control.Kind() == ControlKind::RadioGroup) {
          auto& group = static_cast<RadioGroup&>(control);
          for (size_t i = 0; i < native.windows.size(); ++i) {
            Rect r = form_.ScaledItemBounds(group, int(i));
            MoveWindow(native.windows[i], r.left, r.top, r.width, r.height, TRUE);
          }
          // The frame and caption are painted by the dialog, so the group's old and new areas need
          // repainting in addition to moving the item windows.
          Invalidate(native.painted);
          native.painted = form_.ScaledBounds(control);
          Invalidate(form_.ScaledBounds(control));
        } else {
          const Rect r = form_.ScaledBounds(control);
          for (HWND h : native.windows) MoveWindow(h, r.left, r.top, r.width, r.height, TRUE);
        }
        break;
      case ControlChange::Picture:
        break;
    }
  }

  void ApplyState(WindowControl& control, Native& native) {
    switch (control.Kind()) {
      case ControlKind::CheckBox:
        SendMessageW(native.windows[0], BM_SETCHECK,
                     static_cast<CheckBox&>(control).Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
      case ControlKind::RadioGroup: {
        // Only the selected item (or the first, with none) is a tab stop, so Tab enters
        // the group at its selection and the arrow keys move within it.
        const int selected = static_cast<RadioGroup&>(control).ItemIndex();
        for (size_t i = 0; i < native.windows.size(); ++i) {
          HWND h = native.windows[i];
          SendMessageW(h, BM_SETCHECK, int(i) == selected ? BST_CHECKED : BST_UNCHECKED, 0);
          LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
          // With item 2 of four selected, item 2 alone is checked and a tab stop. With an index of
          // -1 nothing is checked and item 0 is the tab stop, so the group can still be reached by
          // keyboard.
          const bool stop = int(i) == selected || (selected < 0 && i == 0);
          SetWindowLongPtrW(h, GWL_STYLE, stop ? (style | WS_TABSTOP) : (style & ~LONG_PTR(WS_TABSTOP)));
        }
        break;
      }
      case ControlKind::TrackBar:
        SendMessageW(native.windows[0], TBM_SETPOS, TRUE, static_cast<TrackBar&>(control).Position());
        break;
      case ControlKind::ListBox:
        // An index of -1 clears the selection.
        SendMessageW(native.windows[0], LB_SETCURSEL, static_cast<ListBox&>(control).ItemIndex(), 0);
        break;
      default:
        break;
    }
  }

  // Refills the native list from the portable one. Emptying it also drops the selection, so that
  // is set again at the end, after the lines exist.
  void ApplyItems(ListBox& list, Native& native) {
    HWND h = native.windows[0];
    // Drawing is off during the refill to avoid flicker. Turning it on again doesn't repaint what
    // was missed, hence the InvalidateRect at the end.
    SendMessageW(h, WM_SETREDRAW, FALSE, 0);
    SendMessageW(h, LB_RESETCONTENT, 0, 0);
    for (const std::u16string& item : list.Items())
      SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item)));
    SendMessageW(h, LB_SETITEMHEIGHT, 0, form_.Scaled(list.ItemHeight()));
    // A list box doesn't measure its lines for horizontal scrolling; it takes the width it is told
    // here. Item height and width are both in scaled pixels, which is why ChangeDpi applies the
    // items again.
    SendMessageW(h, LB_SETHORIZONTALEXTENT, form_.Scaled(list.ScrollWidth()), 0);
    SendMessageW(h, LB_SETCURSEL, list.ItemIndex(), 0);
    SendMessageW(h, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(h, nullptr, TRUE);
  }

  // The dialog's surface: its own colour, or the system's button face read at each use.
  COLORREF FormColor() const { return style_.systemButtonFace ? GetSysColor(COLOR_BTNFACE) : ColorRefOf(style_.color); }
  // The system's brush belongs to the system and must not be deleted, so it stays out of brushes_.
  HBRUSH FormBrush() const { return style_.systemButtonFace ? GetSysColorBrush(COLOR_BTNFACE) : formBrush_; }

  void Paint(HDC dc, const RECT& area);
  void LayOut(bool centre);
  std::vector<PaintedText> PaintedTexts();
  void ChangeDpi(int dpi, const RECT& suggested);
  void DrawButton(const DRAWITEMSTRUCT& item);
  void OnActivate(bool active);

  // Held by reference, so the form must outlive its peer.
  DialogForm& form_;
  DialogStyle style_;
  HWND window_ = nullptr;
  DWORD exStyle_ = 0;
  bool shown_ = false;
  // The child that had the focus when the window was last deactivated. It may have been hidden or
  // disabled since, so OnActivate checks it before use.
  HWND lastFocus_ = nullptr;
  HBRUSH formBrush_ = nullptr;
  int nextId_ = kFirstControlId;
  // References into this map are held while work goes on; a std::map keeps them valid when other
  // entries are added.
  std::map<WindowControl*, Native> natives_;
  // The way back from a native window to its control, used by each notification handler. Entries
  // stay for the peer's lifetime, so the control pointers must stay valid as long.
  std::map<HWND, ChildRef> byWindow_;
  std::map<Color, HBRUSH> brushes_;

  friend LRESULT CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
};

// Draws the whole client area into a memory bitmap and copies just the part that needs repainting,
// so the user never sees a half-drawn surface. Controls are drawn in the form's order, a later one
// over an earlier one.
void Win32DialogPeer::Paint(HDC target, const RECT& area) {
  RECT client;
  GetClientRect(window_, &client);
  HDC dc = CreateCompatibleDC(target);
  HBITMAP buffer = CreateCompatibleBitmap(target, client.right, client.bottom);
  HGDIOBJ oldBitmap = SelectObject(dc, buffer);
  FillRect(dc, &client, FormBrush());
  SetBkMode(dc, TRANSPARENT);

  for (const auto& owned : form_.Controls()) {
    WindowControl& control = *owned;
    if (!control.Visible()) continue;
    Native& native = natives_[&control];
    RECT box = ToRect(form_.ScaledBounds(control));
    switch (control.Kind()) {
      case ControlKind::RadioGroup: {
        // The group's face, frame and caption; its items are real radio buttons.
        FillRect(dc, &box, Brush(control.BackgroundColor()));
        HGDIOBJ oldFont = SelectObject(dc, native.font);
        SIZE text = {0, 0};
        GetTextExtentPoint32W(dc, Wide(control.Caption()), int(control.Caption().size()), &text);
        RECT frame = box;
        // The frame's top edge runs through the middle of the caption: with text 16 pixels high it
        // starts 8 below the top of the group.
        frame.top += text.cy / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        const int captionLeft = box.left + form_.Scaled(8);
        // Blanks the frame line behind the caption with a little room on both sides. With a text
        // 50 wide at unscaled size, the gap runs from 8 to 62 and the text from 10 to 60.
        RECT captionBox = {captionLeft, box.top, captionLeft + text.cx + form_.Scaled(4), box.top + text.cy};
        FillRect(dc, &captionBox, Brush(control.BackgroundColor()));
        SetTextColor(dc, ColorRefOf(control.GetFont().color));
        TextOutW(dc, box.left + form_.Scaled(10), box.top, Wide(control.Caption()), int(control.Caption().size()));
        SelectObject(dc, oldFont);
        break;
      }
      case ControlKind::Label: {
        auto& label = static_cast<Label&>(control);
        if (!label.TransparentBackground()) FillRect(dc, &box, Brush(label.BackgroundColor()));
        HGDIOBJ oldFont = SelectObject(dc, native.font);
        SetTextColor(dc, ColorRefOf(label.GetFont().color));
        const std::u16string text = LineBreaks(label.Caption());
        UINT flags = DT_NOPREFIX | DT_LEFT | DT_TOP;
        // DT_EDITCONTROL together with DT_WORDBREAK also breaks a single word that is wider than
        // the box. Without word wrap the text stays on one line and carriage returns don't break
        // it.
        flags |= label.WordWrap() ? (DT_WORDBREAK | DT_EDITCONTROL) : DT_SINGLELINE;
        DrawTextW(dc, Wide(text), int(text.size()), &box, flags);
        SelectObject(dc, oldFont);
        break;
      }
      case ControlKind::Picture: {
        auto& picture = static_cast<Picture&>(control);
        const Bitmap& shown = picture.Shown();
        if (shown.empty()) break;
        BITMAPINFO info = TopDownDibInfo(shown.width(), shown.height());
        // A picture keeps its place and grows with the dialog: it comes already made at the
        // dialog's DPI (area-averaged, from a double-size picture where there is one), so it
        // is copied as is, never stretched here.
        SetDIBitsToDevice(dc, box.left, box.top, shown.width(), shown.height(), 0, 0, 0, shown.height(), shown.data(),
                          &info, DIB_RGB_COLORS);
        break;
      }
      default:
        break;
    }
  }

  // The buffer has the client area's coordinates, so source and target use the same offset.
  BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc, area.left, area.top,
         SRCCOPY);
  // A bitmap can't be deleted while it is selected into a device context, so the original one goes
  // back first.
  SelectObject(dc, oldBitmap);
  DeleteObject(buffer);
  DeleteDC(dc);
}

// Every child window to its laid-out place, and the window to the laid-out client size: its
// top-left corner stays, or the window is centred on the desktop.
void Win32DialogPeer::LayOut(bool centre) {
  // Controls without an entry are skipped because Apply would create an empty one. Painted
  // controls have no window to move; Paint asks the form for their bounds each time.
  for (const auto& owned : form_.Controls())
    if (natives_.count(owned.get()) && !owned->IsGraphic()) Apply(*owned, ControlChange::Bounds);
  const Size client = form_.ScaledClientSize();
  RECT now;
  GetClientRect(window_, &now);
  // If the client area already has the right size and no centring is asked for, the window frame
  // is left alone.
  if (!centre && now.right == client.width && now.bottom == client.height) return;
  FitFrameToClient(window_, client.width, client.height, kWindowStyle, exStyle_, form_.Dpi(), centre);
  InvalidateRect(window_, nullptr, FALSE);
}

// The labels' text and the radio groups' captions, each with the box it is drawn to fit.
std::vector<PaintedText> Win32DialogPeer::PaintedTexts() {
  std::vector<PaintedText> texts;
  for (const auto& owned : form_.Controls()) {
    WindowControl& control = *owned;
    // Leaves out hidden controls, as Paint does, so the list holds texts that are drawn.
    if (!control.Visible() || !natives_.count(&control)) continue;
    const Rect box = form_.ScaledBounds(control);
    PaintedText text;
    text.font = LogFontOf(natives_[&control].font);
    text.text.assign(Wide(control.Caption()));
    if (control.Kind() == ControlKind::Label) {
      text.box = ToRect(box);
      text.wordWrap = static_cast<Label&>(control).WordWrap();
    } else if (control.Kind() == ControlKind::RadioGroup) {
      // The left edge is where Paint starts the caption; on the right 8 units stay free. For a
      // group from 0 to 200 at unscaled size the caption's box runs from 10 to 192.
      text.box = RECT{box.left + form_.Scaled(10), box.top, box.right() - form_.Scaled(8), box.bottom()};
    } else {
      continue;
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

// Moved to a monitor of another DPI: every control is placed and its font made again at
// the new DPI, and the window takes the rectangle the system suggests (then grows where a
// caption needs more room at that DPI).
void Win32DialogPeer::ChangeDpi(int dpi, const RECT& suggested) {
  if (dpi == form_.Dpi()) return;
  // Comes first, since the scaled bounds, fonts and sizes requested below all depend on the form's
  // DPI.
  form_.SetDpi(dpi);
  for (const auto& owned : form_.Controls()) {
    WindowControl& control = *owned;
    if (!natives_.count(&control)) continue;
    Apply(control, ControlChange::Font);
    Apply(control, ControlChange::Bounds);
    if (control.Kind() == ControlKind::ListBox) Apply(control, ControlChange::Items);
  }
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // The suggested rectangle sets the position and a first size; LayOut then corrects the size to
  // what the form needs and keeps the top-left corner.
  LayOut(false);
  InvalidateRect(window_, nullptr, FALSE);
}

// Paints a push button completely from its portable control: face, caption in the control's
// colour, and focus rectangle. The device context belongs to the system, so the previous font is
// selected back before returning.
void Win32DialogPeer::DrawButton(const DRAWITEMSTRUCT& item) {
  auto it = byWindow_.find(item.hwndItem);
  if (it == byWindow_.end()) return;
  WindowControl& control = *it->second.control;
  HDC dc = item.hDC;
  RECT box = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  HGDIOBJ oldFont = SelectObject(dc, natives_[&control].font);
  SetBkMode(dc, TRANSPARENT);
  RECT text = box;
  // The caption moves one pixel right and down with the pressed face.
  if (pushed) OffsetRect(&text, 1, 1);
  const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  if (disabled) {
    // The engraved look of a disabled caption.
    RECT shadow = text;
    OffsetRect(&shadow, 1, 1);
    // The highlight copy goes one pixel lower and to the right, and the grey caption is drawn over
    // it afterwards; in the other order the highlight would cover the caption.
    SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    DrawTextW(dc, Wide(control.Caption()), -1, &shadow, flags);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  } else {
    SetTextColor(dc, ColorRefOf(control.GetFont().color));
  }
  DrawTextW(dc, Wide(control.Caption()), -1, &text, flags);
  // ODS_NOFOCUSRECT is set while the system hides focus marks, usually until the keyboard is used.
  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT focus = box;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(dc, &focus);
  }
  SelectObject(dc, oldFont);
}

// Remembers the focused child when the window loses activation and gives it the focus again on
// return. WM_ACTIVATE doesn't go on to DefWindowProcW, which would put the focus on the dialog
// window itself, where the keyboard reaches no control.
void Win32DialogPeer::OnActivate(bool active) {
  if (!active) {
    HWND focus = GetFocus();
    if (focus && IsChild(window_, focus)) lastFocus_ = focus;
    return;
  }
  if (lastFocus_ && IsWindow(lastFocus_) && IsWindowEnabled(lastFocus_) && IsWindowVisible(lastFocus_)) {
    SetFocus(lastFocus_);
    return;
  }
  // On first activation, or when the remembered child can't take the focus, the first tab stop
  // gets it.
  HWND first = GetNextDlgTabItem(window_, nullptr, FALSE);
  if (first) SetFocus(first);
}

// Handles a dialog's messages. A case that returns has dealt with its message; one that breaks
// passes it on to DefWindowProcW.
LRESULT Win32DialogPeer::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      // Commands from a control carry its window in lParam; a zero there marks the dialog keys.
      if (lParam == 0) {
        // The dialog keys: IsDialogMessage sends IDOK for Enter and IDCANCEL for Escape.
        // Owner-drawn buttons are not push buttons to the dialog manager, so Enter on one
        // arrives here as IDOK too and is given to the focused control.
        const int id = LOWORD(wParam);
        if (id == IDOK) {
          auto focused = byWindow_.find(GetFocus());
          form_.UserEnter(focused == byWindow_.end() ? nullptr : focused->second.control);
        } else if (id == IDCANCEL) {
          form_.UserEscape();
        }
        return 0;
      }
      auto it = byWindow_.find(reinterpret_cast<HWND>(lParam));
      if (it == byWindow_.end()) return 0;
      WindowControl* control = it->second.control;
      const int code = HIWORD(wParam);
      switch (control->Kind()) {
        case ControlKind::Button:
          if (code == BN_CLICKED) static_cast<Button*>(control)->UserClick();
          break;
        case ControlKind::CheckBox:
          if (code == BN_CLICKED) static_cast<CheckBox*>(control)->UserClick();
          break;
        case ControlKind::RadioGroup:
          if (code == BN_CLICKED) {
            static_cast<RadioGroup*>(control)->UserSelect(it->second.item);
            // The radio button checked itself; show the group's real state whatever happened.
            if (natives_.count(control)) ApplyState(*control, natives_[control]);
          }
          break;
        case ControlKind::ListBox:
          if (code == LBN_SELCHANGE) {
            auto* list = static_cast<ListBox*>(control);
            list->UserSelect(static_cast<int>(SendMessageW(reinterpret_cast<HWND>(lParam), LB_GETCURSEL, 0, 0)));
          }
          break;
        default:
          break;
      }
      return 0;
    }
    case WM_HSCROLL: {
      auto it = byWindow_.find(reinterpret_cast<HWND>(lParam));
      if (it != byWindow_.end() && it->second.control->Kind() == ControlKind::TrackBar) {
        auto* bar = static_cast<TrackBar*>(it->second.control);
        // The position is read from the track bar, as wParam carries one only for the
        // thumb-dragging codes.
        bar->UserSetPosition(static_cast<int>(SendMessageW(reinterpret_cast<HWND>(lParam), TBM_GETPOS, 0, 0)));
      }
      return 0;
    }
    case WM_NOTIFY: {
      // Check boxes and radio buttons keep their caption colour under a theme.
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      auto it = byWindow_.find(header->hwndFrom);
      if (header->code != NM_CUSTOMDRAW || it == byWindow_.end()) break;
      WindowControl& control = *it->second.control;
      if (control.Kind() != ControlKind::CheckBox && control.Kind() != ControlKind::RadioGroup) break;
      CheckBoxLook look;
      look.radio = control.Kind() == ControlKind::RadioGroup;
      look.text = ColorRefOf(control.GetFont().color);
      // A transparent check box or radio item takes the dialog's surface as its background, so it
      // blends in when that follows the system's colour.
      look.background = control.TransparentBackground() ? FormBrush() : Brush(control.BackgroundColor());
      look.font = natives_[&control].font;
      look.glyphSize = form_.Scaled(13);
      return DrawCheckBoxInColour(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam), look);
    }
    // Children ask here for the colours behind their text. The returned brush fills their
    // background and the background colour fills the text cells, so the two must match. The brush
    // stays owned by the peer or the system.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      auto it = byWindow_.find(reinterpret_cast<HWND>(lParam));
      if (it == byWindow_.end()) break;
      WindowControl& control = *it->second.control;
      if (control.Kind() == ControlKind::TrackBar || control.TransparentBackground()) {
        SetBkColor(dc, FormColor());
        SetTextColor(dc, ColorRefOf(control.GetFont().color));
        return reinterpret_cast<LRESULT>(FormBrush());
      }
      SetBkColor(dc, ColorRefOf(control.BackgroundColor()));
      SetTextColor(dc, ColorRefOf(control.GetFont().color));
      return reinterpret_cast<LRESULT>(Brush(control.BackgroundColor()));
    }
    case WM_DRAWITEM:
      DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_ERASEBKGND:
      // Claims the background is erased: Paint fills the whole surface itself, and erasing first
      // would flicker.
      return 1;
    case WM_SYSCOLORCHANGE:
      // The surface and the children's backgrounds may follow the system's colours.
      InvalidateRect(window_, nullptr, FALSE);
      for (auto& entry : byWindow_) InvalidateRect(entry.first, nullptr, TRUE);
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window_, &ps);
      Paint(dc, ps.rcPaint);
      EndPaint(window_, &ps);
      return 0;
    }
    case WM_MOUSEMOVE:
      // The coordinates are signed 16-bit values, so the cast to short matters: 0xFFF6 means -10,
      // not 65526. Unscaled turns window pixels back into the form's own units.
      form_.UserMouseMove(form_.Unscaled(static_cast<short>(LOWORD(lParam))),
                          form_.Unscaled(static_cast<short>(HIWORD(lParam))));
      return 0;
    case WM_LBUTTONUP:
      // Clicks on child windows go to those windows, so this one concerns the dialog's own surface
      // with its painted controls.
      form_.UserClick(form_.Unscaled(static_cast<short>(LOWORD(lParam))),
                      form_.Unscaled(static_cast<short>(HIWORD(lParam))));
      return 0;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_DPICHANGED:
      ChangeDpi(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      // The form decides what closing means. DefWindowProcW would destroy the window at once,
      // while the peer still holds it; destroying it is left to the destructor.
      form_.UserClose();
      return 0;
    default:
      // The message number comes from a function call, so it is compared here instead of in a case
      // label.
      if (message == PaintedTextQueryMessage()) {
        SendPaintedTexts(window_, reinterpret_cast<HWND>(wParam), PaintedTexts());
        return 1;
      }
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The peer travels through the last argument of CreateWindowExW. window_ is set here because
  // Handle needs it for messages that arrive before CreateWindowExW returns. Messages before
  // WM_NCCREATE, and those after the destructor cleared the pointer, find no peer and get the
  // default handling.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* peer = static_cast<Win32DialogPeer*>(create->lpCreateParams);
    peer->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
  }
  auto* peer = reinterpret_cast<Win32DialogPeer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!peer) return DefWindowProcW(window, message, wParam, lParam);
  return peer->Handle(message, wParam, lParam);
}

}  // namespace

std::unique_ptr<DialogPeer> CreateDialogPeer(DialogForm& form, const DialogStyle& style) {
  return std::make_unique<Win32DialogPeer>(form, style);
}

// Shows the main form if it isn't visible yet and runs the application's loop, whose result is the
// exit code. The form is marked as the main form before it is shown.
int RunDialogLoop(DialogForm& mainForm) {
  mainForm.SetMainForm(true);
  if (!mainForm.Visible()) mainForm.Guarded([&] { mainForm.Show(); });
  // The form can already be closed by the time Show returns; entering the loop then could wait for
  // a quit that never comes, so the program ends with 0.
  if (mainForm.Closed()) return 0;
  return RunMessageLoop();
}

}  // namespace platform
