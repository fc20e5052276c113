// Dialogs on GTK 3: one top-level window per dialog holding a GtkFixed, with real GTK
// widgets for the window controls (buttons, check boxes, radio buttons, a scale, a tree
// view as the list box) at their laid-out places, and the labels, pictures and the radio
// group's frame painted by the dialog itself on the fixed's own surface
// (dialog_surface_gtk.cpp). GTK handles Tab, Space and the arrow keys; Enter and Escape
// are the dialog's (DialogForm::UserEnter, UserEscape).
//
// The portable controls hold the state; this file mirrors every change into the widgets
// and turns the user's input into the controls' User* calls. While it mirrors, the widgets'
// own signals are ignored.
//
// The form lays itself out in device pixels at its DPI (Xft.dpi); GTK places widgets in
// logical pixels, which are device pixels divided by the window scale (GDK_SCALE).
#include <gtk/gtk.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/backend_dialogs.h"
#include "platform/gtk/dialog_surface_gtk.h"
#include "platform/gtk/gtk_fonts.h"
#include "platform/gtk/gtk_session.h"
#include "platform/forms/message_box.h"
#include "platform/text/text.h"

namespace platform {
namespace {

using gtk::FromGtk;

// The dialogs on screen, the last shown last: the common dialogs and message boxes stand
// over the last.
std::vector<GtkWindow*>& OpenDialogWindows() {
  static std::vector<GtkWindow*> windows;
  return windows;
}

std::string Utf8(const std::u16string& text) { return ToUtf8(text); }

class GtkDialogPeer : public DialogPeer {
 public:
  GtkDialogPeer(DialogForm& form, const DialogStyle& style) : form_(form), style_(style) {
    gtk::StartGtk();
    GdkScreen* screen = gdk_screen_get_default();
    if (screen) scale_ = std::max(1, gdk_window_get_scale_factor(gdk_screen_get_root_window(screen)));
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), Utf8(style.caption).c_str());
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    gtk_window_set_type_hint(GTK_WINDOW(window_), style.owner ? GDK_WINDOW_TYPE_HINT_DIALOG : GDK_WINDOW_TYPE_HINT_NORMAL);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), !style.taskbarButton);
    gtk_window_set_position(GTK_WINDOW(window_), style.owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    if (style.owner) {
      auto& owner = static_cast<GtkDialogPeer&>(style.owner->Peer());
      gtk_window_set_transient_for(GTK_WINDOW(window_), GTK_WINDOW(owner.window_));
    }
    fixed_ = gtk_fixed_new();
    // The fixed has a window of its own: it paints the dialog's surface below the widgets
    // and takes the mouse over the bare surface and the painted controls.
    gtk_widget_set_has_window(fixed_, TRUE);
    gtk_widget_add_events(fixed_, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    gtk_container_add(GTK_CONTAINER(window_), fixed_);
    g_signal_connect(fixed_, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(fixed_, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(fixed_, "button-release-event", G_CALLBACK(OnRelease), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKey), this);
    SizeToClient();
  }

  ~GtkDialogPeer() override {
    // Whatever the widgets say while they go (a list's selection emptied) is not the user's.
    applying_ = true;
    Forget(GTK_WINDOW(window_));
    g_signal_handlers_disconnect_by_data(window_, this);
    g_signal_handlers_disconnect_by_data(fixed_, this);
    gtk_widget_destroy(window_);
    for (auto& entry : natives_) {
      if (entry.second.css) g_object_unref(entry.second.css);
      if (entry.second.noItem) g_object_unref(entry.second.noItem);
    }
  }

  void ControlAdded(WindowControl& control) override;
  void ControlChanged(WindowControl& control, ControlChange what) override {
    if (!natives_.count(&control)) return;
    Apply(control, what);
    // A caption or font that needs more room than it has grows its control, and the window.
    if (what == ControlChange::Caption || what == ControlChange::Font) LayOut();
  }

  void SetVisible(bool visible) override {
    if (visible) {
      LayOut();
      gtk_window_set_modal(GTK_WINDOW(window_), form_.IsModal());
      gtk_widget_show(fixed_);
      gtk_widget_show(window_);
      gtk_window_present(GTK_WINDOW(window_));
      Forget(GTK_WINDOW(window_));
      OpenDialogWindows().push_back(GTK_WINDOW(window_));
    } else {
      gtk_widget_hide(window_);
      Forget(GTK_WINDOW(window_));
    }
  }

  // A modal dialog's window takes all input of the program while it is open.
  void SetEnabled(bool) override {}

  void SetCloseCommandEnabled(bool enabled) override { gtk_window_set_deletable(GTK_WINDOW(window_), enabled); }

  void RunModalLoop(const bool& closeRequested) override {
    while (!closeRequested && !gtk::DialogLoopEnding()) gtk_main_iteration_do(TRUE);
  }

  void QuitMainLoop(int exitCode) override { gtk::QuitDialogLoop(exitCode); }

  GtkWidget* Window() const { return window_; }

 private:
  struct Native {
    std::vector<GtkWidget*> placed;     // the widgets on the fixed: one, or a radio group's items
    std::vector<GtkWidget*> styled;     // the widgets the control's CSS applies to
    GtkWidget* noItem = nullptr;        // a radio group's hidden item, active when none is selected
    GtkWidget* view = nullptr;          // a list box's tree view
    GtkListStore* rows = nullptr;
    GtkCssProvider* css = nullptr;
  };
  struct Signalled {
    GtkDialogPeer* peer;
    WindowControl* control;
    int item;
  };

  int Logical(int devicePixels) const { return (devicePixels + scale_ / 2) / scale_; }

  static void Forget(GtkWindow* window) {
    auto& open = OpenDialogWindows();
    for (auto it = open.begin(); it != open.end();)
      it = *it == window ? open.erase(it) : it + 1;
  }

  void SizeToClient() {
    const Size client = form_.ScaledClientSize();
    gtk_widget_set_size_request(fixed_, Logical(client.width), Logical(client.height));
  }

  // Every widget to its laid-out place, and the window to the laid-out client size.
  void LayOut() {
    for (const auto& owned : form_.Controls())
      if (natives_.count(owned.get()) && !owned->IsGraphic()) Apply(*owned, ControlChange::Bounds);
    SizeToClient();
    gtk_widget_queue_draw(fixed_);
  }

  void Place(GtkWidget* widget, const Rect& bounds) {
    if (gtk_widget_get_parent(widget) != fixed_)
      gtk_fixed_put(GTK_FIXED(fixed_), widget, Logical(bounds.left), Logical(bounds.top));
    else
      gtk_fixed_move(GTK_FIXED(fixed_), widget, Logical(bounds.left), Logical(bounds.top));
    gtk_widget_set_size_request(widget, std::max(1, Logical(bounds.width)), std::max(1, Logical(bounds.height)));
  }

  void Connect(GtkWidget* widget, const char* signal, GCallback handler, WindowControl& control, int item) {
    auto* data = new Signalled{this, &control, item};
    g_signal_connect_data(widget, signal, handler, data, [](gpointer d, GClosure*) { delete static_cast<Signalled*>(d); },
                          GConnectFlags(0));
  }

  void Style(WindowControl& control);
  void Apply(WindowControl& control, ControlChange what);
  void ApplyState(WindowControl& control);
  void ApplyItems(ListBox& list);
  WindowControl* FocusedControl() const;

  static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self) {
    auto* peer = static_cast<GtkDialogPeer*>(self);
    FromGtk([&] { gtk::PaintDialogSurface(cr, peer->form_, peer->scale_); });
    return FALSE;  // the widgets are drawn over it
  }
  static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
    auto* peer = static_cast<GtkDialogPeer*>(self);
    const int x = peer->form_.Unscaled(int(std::lround(event->x * peer->scale_)));
    const int y = peer->form_.Unscaled(int(std::lround(event->y * peer->scale_)));
    FromGtk([&] { peer->form_.UserMouseMove(x, y); });
    return TRUE;
  }
  static gboolean OnRelease(GtkWidget*, GdkEventButton* event, gpointer self) {
    if (event->button != 1) return FALSE;
    auto* peer = static_cast<GtkDialogPeer*>(self);
    const int x = peer->form_.Unscaled(int(std::lround(event->x * peer->scale_)));
    const int y = peer->form_.Unscaled(int(std::lround(event->y * peer->scale_)));
    FromGtk([&] { peer->form_.UserClick(x, y); });
    return TRUE;
  }
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    auto* peer = static_cast<GtkDialogPeer*>(self);
    FromGtk([&] { peer->form_.UserClose(); });
    return TRUE;  // the window stays; the form hides it when it closes
  }
  static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* peer = static_cast<GtkDialogPeer*>(self);
    if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return FALSE;
    switch (event->keyval) {
      case GDK_KEY_Return:
      case GDK_KEY_KP_Enter:
      case GDK_KEY_ISO_Enter:
        FromGtk([&] { peer->form_.UserEnter(peer->FocusedControl()); });
        return TRUE;
      case GDK_KEY_Escape:
        FromGtk([&] { peer->form_.UserEscape(); });
        return TRUE;
      default:
        return FALSE;
    }
  }
  static void OnClicked(GtkButton*, gpointer data) {
    auto* s = static_cast<Signalled*>(data);
    if (s->peer->applying_) return;
    FromGtk([&] { static_cast<Button*>(s->control)->UserClick(); });
  }
  static void OnToggled(GtkToggleButton* button, gpointer data) {
    auto* s = static_cast<Signalled*>(data);
    GtkDialogPeer* peer = s->peer;
    if (peer->applying_) return;
    WindowControl* control = s->control;
    if (control->Kind() == ControlKind::CheckBox) {
      FromGtk([&] { static_cast<CheckBox*>(control)->UserClick(); });
    } else {
      if (!gtk_toggle_button_get_active(button)) return;  // the item that lost the selection
      FromGtk([&] { static_cast<RadioGroup*>(control)->UserSelect(s->item); });
    }
    // The widget toggled itself; show the control's real state whatever happened.
    if (peer->natives_.count(control)) peer->ApplyState(*control);
  }
  static void OnScaleMoved(GtkRange* range, gpointer data) {
    auto* s = static_cast<Signalled*>(data);
    if (s->peer->applying_) return;
    const int position = int(std::lround(gtk_range_get_value(range)));
    FromGtk([&] { static_cast<TrackBar*>(s->control)->UserSetPosition(position); });
    if (s->peer->natives_.count(s->control)) s->peer->ApplyState(*s->control);
  }
  static void OnSelectionChanged(GtkTreeSelection* selection, gpointer data) {
    auto* s = static_cast<Signalled*>(data);
    if (s->peer->applying_) return;
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    if (!gtk_tree_selection_get_selected(selection, &model, &iter)) return;
    GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
    const int index = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    FromGtk([&] { static_cast<ListBox*>(s->control)->UserSelect(index); });
  }

  DialogForm& form_;
  DialogStyle style_;
  GtkWidget* window_ = nullptr;
  GtkWidget* fixed_ = nullptr;
  int scale_ = 1;
  bool applying_ = false;
  std::map<WindowControl*, Native> natives_;
  std::vector<GtkWidget*> focusOrder_;
};

void GtkDialogPeer::ControlAdded(WindowControl& control) {
  Native& native = natives_[&control];
  if (control.IsGraphic()) {
    gtk_widget_queue_draw(fixed_);
    return;
  }
  switch (control.Kind()) {
    case ControlKind::Button: {
      GtkWidget* button = gtk_button_new();
      GtkWidget* caption = gtk_label_new(Utf8(control.Caption()).c_str());
      gtk_container_add(GTK_CONTAINER(button), caption);
      gtk_widget_show(caption);
      native.placed = {button};
      native.styled = {button, caption};
      Connect(button, "clicked", G_CALLBACK(OnClicked), control, 0);
      break;
    }
    case ControlKind::CheckBox: {
      GtkWidget* box = gtk_check_button_new_with_label(Utf8(control.Caption()).c_str());
      native.placed = {box};
      native.styled = {box, gtk_bin_get_child(GTK_BIN(box))};
      Connect(box, "toggled", G_CALLBACK(OnToggled), control, 0);
      break;
    }
    case ControlKind::RadioGroup: {
      auto& group = static_cast<RadioGroup&>(control);
      // GTK always has one item of a group active: a hidden one stands for "none".
      native.noItem = gtk_radio_button_new(nullptr);
      g_object_ref_sink(native.noItem);
      for (size_t i = 0; i < group.Items().size(); ++i) {
        GtkWidget* item =
            gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(native.noItem), Utf8(group.Items()[i]).c_str());
        native.placed.push_back(item);
        native.styled.push_back(item);
        native.styled.push_back(gtk_bin_get_child(GTK_BIN(item)));
        Connect(item, "toggled", G_CALLBACK(OnToggled), control, int(i));
      }
      break;
    }
    case ControlKind::TrackBar: {
      auto& bar = static_cast<TrackBar&>(control);
      GtkWidget* scale = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, bar.Min(), bar.Max(), 1);
      gtk_scale_set_draw_value(GTK_SCALE(scale), FALSE);
      gtk_range_set_increments(GTK_RANGE(scale), 1, 1);
      gtk_range_set_round_digits(GTK_RANGE(scale), 0);
      // A tick at each position, on both sides, as the design's track bar has.
      for (int value = bar.Min(); value <= bar.Max(); ++value) {
        gtk_scale_add_mark(GTK_SCALE(scale), value, GTK_POS_TOP, nullptr);
        gtk_scale_add_mark(GTK_SCALE(scale), value, GTK_POS_BOTTOM, nullptr);
      }
      native.placed = {scale};
      native.styled = {scale};
      Connect(scale, "value-changed", G_CALLBACK(OnScaleMoved), control, 0);
      break;
    }
    case ControlKind::ListBox: {
      native.rows = gtk_list_store_new(1, G_TYPE_STRING);
      native.view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(native.rows));
      g_object_unref(native.rows);  // the view holds it
      gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(native.view), FALSE);
      GtkCellRenderer* text = gtk_cell_renderer_text_new();
      gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(native.view), -1, "", text, "text", 0, nullptr);
      GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
      gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
      gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
      gtk_container_add(GTK_CONTAINER(scroller), native.view);
      gtk_widget_show(native.view);
      native.placed = {scroller};
      native.styled = {native.view};
      GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(native.view));
      gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
      auto* data = new Signalled{this, &control, 0};
      g_signal_connect_data(selection, "changed", G_CALLBACK(OnSelectionChanged), data,
                            [](gpointer d, GClosure*) { delete static_cast<Signalled*>(d); }, GConnectFlags(0));
      break;
    }
    default:
      break;
  }
  native.css = gtk_css_provider_new();
  for (GtkWidget* widget : native.styled)
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(native.css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  Style(control);
  for (GtkWidget* widget : native.placed) {
    Place(widget, form_.ScaledBounds(control));
    focusOrder_.push_back(widget);
  }
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  // Tab follows the order the controls were added in, as the design's tab order.
  GList* chain = nullptr;
  for (GtkWidget* widget : focusOrder_) chain = g_list_append(chain, widget);
  gtk_container_set_focus_chain(GTK_CONTAINER(fixed_), chain);
  g_list_free(chain);
  G_GNUC_END_IGNORE_DEPRECATIONS
  Apply(control, ControlChange::Bounds);
  Apply(control, ControlChange::Enabled);
  Apply(control, ControlChange::Visible);
  Apply(control, ControlChange::Items);
  Apply(control, ControlChange::State);
}

// The control's font, caption colour and background, in its widgets' own CSS. The theme's
// paddings and least sizes go, so the widgets take the design's sizes.
void GtkDialogPeer::Style(WindowControl& control) {
  Native& native = natives_[&control];
  Font font = form_.ScaledFont(control);
  font.height = Logical(font.height);
  const std::string text = gtk::CssFont(font);
  const std::string background = control.TransparentBackground() ? std::string("transparent")
                                                                   : gtk::CssColor(control.BackgroundColor());
  std::string css;
  switch (control.Kind()) {
    case ControlKind::Button:
      css = "button { padding: 0; min-height: 0; min-width: 0; }\n"
            "label { " + text + " }\nlabel:disabled { color: #a0a0a0; }\n";
      break;
    case ControlKind::CheckBox:
    case ControlKind::RadioGroup: {
      // The box or circle is the design's 13 pixels at the dialog's DPI, as Windows draws it,
      // also where GTK itself does not scale (Xft.dpi alone, without a window scale).
      const std::string mark = std::to_string(Logical(form_.Scaled(13))) + "px";
      css = "checkbutton, radiobutton { padding: 0 2px; min-height: 0; background-color: " + background +
            "; }\ncheck, radio { min-width: " + mark + "; min-height: " + mark + "; }\nlabel { " + text +
            " }\nlabel:disabled { color: #a0a0a0; }\n";
      break;
    }
    case ControlKind::TrackBar:
      css = "scale { padding: 0 4px; min-height: 0; }\n";
      break;
    case ControlKind::ListBox:
      css = "treeview { " + text + " }\n";
      break;
    default:
      break;
  }
  gtk_css_provider_load_from_data(native.css, css.c_str(), -1, nullptr);
}

void GtkDialogPeer::Apply(WindowControl& control, ControlChange what) {
  Native& native = natives_[&control];
  if (control.IsGraphic()) {
    gtk_widget_queue_draw(fixed_);
    return;
  }
  applying_ = true;
  switch (what) {
    case ControlChange::Caption:
      if (control.Kind() == ControlKind::Button || control.Kind() == ControlKind::CheckBox)
        gtk_label_set_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(native.placed[0]))), Utf8(control.Caption()).c_str());
      gtk_widget_queue_draw(fixed_);  // a radio group's caption is painted
      break;
    case ControlChange::Enabled:
      for (GtkWidget* widget : native.placed) gtk_widget_set_sensitive(widget, control.Enabled());
      break;
    case ControlChange::Visible:
      for (GtkWidget* widget : native.placed) gtk_widget_set_visible(widget, control.Visible());
      gtk_widget_queue_draw(fixed_);
      break;
    case ControlChange::Font:
    case ControlChange::Colors:
      Style(control);
      gtk_widget_queue_draw(fixed_);
      break;
    case ControlChange::State:
      ApplyState(control);
      break;
    case ControlChange::Items:
      if (control.Kind() == ControlKind::ListBox) ApplyItems(static_cast<ListBox&>(control));
      break;
    case ControlChange::Bounds:
      if (control.Kind() == ControlKind::RadioGroup) {
        auto& group = static_cast<RadioGroup&>(control);
        for (size_t i = 0; i < native.placed.size(); ++i) Place(native.placed[i], form_.ScaledItemBounds(group, int(i)));
        gtk_widget_queue_draw(fixed_);
      } else {
        for (GtkWidget* widget : native.placed) Place(widget, form_.ScaledBounds(control));
      }
      break;
    case ControlChange::Picture:
      break;
  }
  applying_ = false;
}

void GtkDialogPeer::ApplyState(WindowControl& control) {
  Native& native = natives_[&control];
  const bool wasApplying = applying_;
  applying_ = true;
  switch (control.Kind()) {
    case ControlKind::CheckBox:
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(native.placed[0]), static_cast<CheckBox&>(control).Checked());
      break;
    case ControlKind::RadioGroup: {
      const int selected = static_cast<RadioGroup&>(control).ItemIndex();
      GtkWidget* active = selected >= 0 && selected < int(native.placed.size()) ? native.placed[selected] : native.noItem;
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(active), TRUE);
      break;
    }
    case ControlKind::TrackBar:
      gtk_range_set_value(GTK_RANGE(native.placed[0]), static_cast<TrackBar&>(control).Position());
      break;
    case ControlKind::ListBox: {
      GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(native.view));
      const int index = static_cast<ListBox&>(control).ItemIndex();
      GtkTreeIter iter;
      if (index >= 0 && gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(native.rows), &iter, nullptr, index))
        gtk_tree_selection_select_iter(selection, &iter);
      else
        gtk_tree_selection_unselect_all(selection);
      break;
    }
    default:
      break;
  }
  applying_ = wasApplying;
}

void GtkDialogPeer::ApplyItems(ListBox& list) {
  Native& native = natives_[&list];
  const bool wasApplying = applying_;
  applying_ = true;
  gtk_list_store_clear(native.rows);
  for (const std::u16string& item : list.Items())
    gtk_list_store_insert_with_values(native.rows, nullptr, -1, 0, Utf8(item).c_str(), -1);
  GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(native.view), 0);
  GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
  if (cells) g_object_set(cells->data, "height", Logical(form_.Scaled(list.ItemHeight())), "ypad", 0, nullptr);
  g_list_free(cells);
  // The list scrolls sideways over its scroll width, as the design's list box does.
  gtk_tree_view_column_set_min_width(column, Logical(form_.Scaled(list.ScrollWidth())));
  ApplyState(list);
  applying_ = wasApplying;
}

WindowControl* GtkDialogPeer::FocusedControl() const {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window_));
  if (!focus) return nullptr;
  for (const auto& entry : natives_) {
    for (GtkWidget* widget : entry.second.placed)
      if (focus == widget || gtk_widget_is_ancestor(focus, widget)) return entry.first;
  }
  return nullptr;
}

}  // namespace

namespace gtk {
GtkWindow* ActiveDialogWindow() {
  auto& open = OpenDialogWindows();
  return open.empty() ? nullptr : open.back();
}
}  // namespace gtk

std::unique_ptr<DialogPeer> CreateDialogPeer(DialogForm& form, const DialogStyle& style) {
  return std::make_unique<GtkDialogPeer>(form, style);
}

int RunDialogLoop(DialogForm& mainForm) {
  mainForm.SetMainForm(true);
  if (!mainForm.Visible()) gtk::FromGtk([&] { mainForm.Show(); });
  if (mainForm.Closed() || HaltRequested()) return HaltRequested() ? HaltExitCode() : 0;
  return gtk::RunGtkLoop();
}

}  // namespace platform
