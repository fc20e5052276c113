// The common dialogs on GTK: its own file chooser (one song; several pictures; a folder)
// and font chooser, each modal over the dialog on screen.
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/backend_dialogs.h"
#include "platform/gtk/gtk_fonts.h"
#include "platform/gtk/gtk_session.h"
#include "platform/text/face_fallbacks.h"
#include "platform/text/text.h"

namespace platform {
namespace {

// Destroys the window when its owner leaves scope, so each early return below also closes the
// dialog. GTK keeps its own reference to a top-level window, so dropping ours alone would not
// remove it.
struct ChooserDeleter {
  void operator()(GtkWidget* w) const { gtk_widget_destroy(w); }
};
using Chooser = std::unique_ptr<GtkWidget, ChooserDeleter>;

// Makes the chooser without showing it; the callers add their filters and options before Run.
// StartGtk has to come before the first widget. The parent is the dialog shown last, or null when
// none is open.
Chooser OpenChooser(const std::string& title, GtkFileChooserAction action, const char* accept) {
  gtk::StartGtk();
  Chooser chooser(gtk_file_chooser_dialog_new(title.c_str(), gtk::ActiveDialogWindow(), action, "キャンセル",
                                              GTK_RESPONSE_CANCEL, accept, GTK_RESPONSE_ACCEPT, nullptr));
  gtk_dialog_set_default_response(GTK_DIALOG(chooser.get()), GTK_RESPONSE_ACCEPT);
  // ChosenPath can only return entries that have a local file name.
  gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser.get()), TRUE);
  return chooser;
}

// Adds one entry to the chooser's list of file types. Each letter of a pattern becomes a set of
// both its cases: "*.jpg" turns into "*.[jJ][pP][gG]", while dots, stars and digits stay as they
// are.
void AddFilter(GtkWidget* chooser, const std::string& name, const std::vector<std::string>& patterns) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, name.c_str());
  // A file system is case-sensitive here; Windows' patterns are not.
  for (const std::string& pattern : patterns) {
    std::string both;
    for (char c : pattern) {
      // The cast matters for UTF-8 bytes above 127: where char is signed they are negative, and
      // isalpha is undefined for such values.
      if (std::isalpha(static_cast<unsigned char>(c)))
        both += std::string("[") + char(std::tolower(c)) + char(std::toupper(c)) + "]";
      else
        both += c;
    }
    gtk_file_filter_add_pattern(filter, both.c_str());
  }
  // The new filter has a floating reference, which the chooser takes over, so it is not released
  // here.
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
}

// Keeps empty parts: "a;;b" gives "a", "" and "b", and an empty text gives one empty part. The
// result therefore has at least one element.
std::vector<std::string> Split(const std::string& text, char delimiter) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(delimiter, start)) != std::string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

// Blocks in a nested main loop until the dialog is answered. Cancel, Escape and closing the window
// all give another response, and so count as no choice.
bool Run(GtkWidget* dialog) { return gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT; }

// Gives an empty path when the chooser has no file name; the callers turn that into false. The
// name belongs to us, and g_free accepts null.
std::u16string ChosenPath(GtkWidget* chooser) {
  gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
  std::u16string path = name ? FromUtf8(name) : std::u16string();
  g_free(name);
  return path;
}

// The face is ignored, so a family is offered with all its styles or not at all.
gboolean OnlyJapaneseFaces(const PangoFontFamily* family, const PangoFontFace*, gpointer) {
  return gtk::CoversJapanese(pango_font_family_get_name(const_cast<PangoFontFamily*>(family)));
}

}  // namespace

// The font is both the starting choice and the result. It is untouched when the dialog is
// cancelled; on success its colour, underline and strike-out are kept, as they are not read from
// the chooser.
bool RunFontDialog(Font& font) {
  gtk::StartGtk();
  GtkWidget* dialog = gtk_font_chooser_dialog_new("書体の変更", gtk::ActiveDialogWindow());
  Chooser owned(dialog);
  GtkFontChooser* chooser = GTK_FONT_CHOOSER(dialog);
  // Only the faces that draw the idioms are offered.
  gtk_font_chooser_set_filter_func(chooser, OnlyJapaneseFaces, nullptr, nullptr);
  gtk_font_chooser_set_preview_text(chooser, "一期一会　いちごいちえ");
  gtk::FontDescription start = gtk::DescribeFont(font);
  // It opens at the face, or at its first installed stand-in (the design's Windows faces
  // are not installed), so that a face is selected from the start.
  std::string family = ToUtf8(font.name);
  // If no fallback covers Japanese either, the font's own name stays and the chooser makes what it
  // can of it.
  if (!gtk::CoversJapanese(family)) {
    for (const std::u16string& fallback : FaceFallbacks(font.name)) {
      if (gtk::CoversJapanese(ToUtf8(fallback))) {
        family = ToUtf8(fallback);
        break;
      }
    }
  }
  pango_font_description_set_family(start.get(), family.c_str());
  // Pango wants points times PANGO_SCALE, and a pixel at 96 per inch is 3/4 of a point: a height
  // of 16 becomes 12 points. A height of zero or less starts at 12 pixels, which is 9 points.
  pango_font_description_set_size(start.get(), (font.height > 0 ? font.height : 12) * PANGO_SCALE * 3 / 4);
  gtk_font_chooser_set_font_desc(chooser, start.get());
  // The font chooser's own button answers OK, not ACCEPT, so Run cannot be used here.
  if (gtk_dialog_run(GTK_DIALOG(dialog)) != GTK_RESPONSE_OK) return false;
  PangoFontDescription* chosen = gtk_font_chooser_get_font_desc(chooser);
  if (!chosen) return false;
  const char* chosenFamily = pango_font_description_get_family(chosen);
  if (chosenFamily) font.name = FromUtf8(chosenFamily);
  // Points at 96 pixels per inch, as the design's font dialog gives a character height.
  const int size = pango_font_description_get_size(chosen);
  // An unset size is 0 and leaves the height alone. An absolute size is already in pixels; points
  // are multiplied by 4/3 and rounded to the nearest pixel, so 11 points (14.67 pixels) give 15,
  // not 14.
  if (size > 0)
    font.height = pango_font_description_get_size_is_absolute(chosen) ? size / PANGO_SCALE
                                                                      : (size * 4 / 3 + PANGO_SCALE / 2) / PANGO_SCALE;
  // Only these two bits survive from the old style; bold and italic are set afresh from the chosen
  // face, so choosing a regular face clears them.
  uint8_t style = font.style & (kUnderline | kStrikeOut);
  // Weights heavier than bold also count as bold, while semi-bold counts as regular. Below,
  // oblique counts as italic.
  if (pango_font_description_get_weight(chosen) >= PANGO_WEIGHT_BOLD) style |= kBold;
  if (pango_font_description_get_style(chosen) != PANGO_STYLE_NORMAL) style |= kItalic;
  font.style = style;
  // The description is our own copy, and chosenFamily points into it, so it is freed only after
  // the last use of both.
  pango_font_description_free(chosen);
  return true;
}

// On cancel the path keeps its value. An accepted dialog without a file name empties it and still
// returns false.
bool RunOpenFileDialog(const std::u16string& title, const std::u16string& filter, std::u16string& path) {
  Chooser chooser = OpenChooser(ToUtf8(title), GTK_FILE_CHOOSER_ACTION_OPEN, "開く");
  // "description|patterns|description|patterns", patterns separated by semicolons.
  const std::vector<std::string> parts = Split(ToUtf8(filter), '|');
  // Takes the parts in pairs: "A|*.x;*.y|B|*.z" makes two filters, the first with two patterns. A
  // last description without patterns is skipped.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) AddFilter(chooser.get(), parts[i], Split(parts[i + 1], ';'));
  if (!Run(chooser.get())) return false;
  path = ChosenPath(chooser.get());
  return !path.empty();
}

bool RunOpenPictureDialog(const std::u16string& title, std::vector<std::u16string>& paths) {
  Chooser chooser = OpenChooser(ToUtf8(title), GTK_FILE_CHOOSER_ACTION_OPEN, "開く");
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser.get()), TRUE);
  AddFilter(chooser.get(), "すべての画像 (*.jpg;*.jpeg;*.png;*.bmp)", {"*.jpg", "*.jpeg", "*.png", "*.bmp"});
  AddFilter(chooser.get(), "JPEG (*.jpg;*.jpeg)", {"*.jpg", "*.jpeg"});
  AddFilter(chooser.get(), "PNG (*.png)", {"*.png"});
  AddFilter(chooser.get(), "ビットマップ (*.bmp)", {"*.bmp"});
  if (!Run(chooser.get())) return false;
  // Collected apart from the caller's list, so that a cancelled or empty choice leaves paths as it
  // was.
  std::vector<std::u16string> chosen;
  // Both the list and its strings are ours: the loop frees each string once it is converted, and
  // g_slist_free then frees only the nodes.
  GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(chooser.get()));
  for (GSList* name = names; name; name = name->next) {
    chosen.push_back(FromUtf8(static_cast<const char*>(name->data)));
    g_free(name->data);
  }
  g_slist_free(names);
  if (chosen.empty()) return false;
  paths = std::move(chosen);
  return true;
}

bool RunFolderChooser(const std::u16string& prompt, std::u16string& folder) {
  Chooser chooser = OpenChooser(ToUtf8(prompt), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "選択");
  gtk_file_chooser_set_create_folders(GTK_FILE_CHOOSER(chooser.get()), FALSE);
  // The prompt above the tree, as the design's folder chooser has it.
  GtkWidget* label = gtk_label_new(ToUtf8(prompt).c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(chooser.get()))), label, FALSE, FALSE, 4);
  // Packing puts the label after the chooser already in the content area; moving it to position 0
  // sets it on top.
  gtk_box_reorder_child(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(chooser.get()))), label, 0);
  // Running the dialog shows the dialog itself but not children added later, so the label must be
  // shown here.
  gtk_widget_show(label);
  // It starts from the desktop, or the home folder where there is none.
  const char* desktop = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
  // The desktop may be null, or name a folder that does not exist, so both are tested. GLib owns
  // either string, and neither is freed.
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser.get()),
                                      desktop && g_file_test(desktop, G_FILE_TEST_IS_DIR) ? desktop : g_get_home_dir());
  if (!Run(chooser.get())) return false;
  folder = ChosenPath(chooser.get());
  return !folder.empty();
}

}  // namespace platform
