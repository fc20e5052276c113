// Message boxes on GTK, modal over the dialog on screen. A program that shows no dialogs
// (the screen saver hack, whose window the screen saver keeps above every other) has not
// started GTK: its boxes go to the standard error stream, which the screen saver logs, and
// a question is answered No, so that nothing is done on a guess.
#include <gtk/gtk.h>

#include <cstdio>

#include "platform/forms/application.h"
#include "platform/gtk/gtk_session.h"
#include "platform/forms/message_box.h"
#include "platform/text/text.h"

namespace platform {
namespace {

MessageResult Show(const std::u16string& text, GtkMessageType type, MessageButtons buttons,
                   const std::u16string& caption) {
  if (!gtk::GtkStarted()) {
    std::fprintf(stderr, "%s: %s\n", ToUtf8(ApplicationTitle()).c_str(), ToUtf8(text).c_str());
    return buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::No;
  }
  std::u16string lines = text;
  for (char16_t& c : lines)
    if (c == u'\r') c = u'\n';
  GtkWidget* box = gtk_message_dialog_new(gtk::ActiveDialogWindow(), GTK_DIALOG_MODAL, type,
                                          buttons == MessageButtons::Ok ? GTK_BUTTONS_OK : GTK_BUTTONS_YES_NO, "%s",
                                          ToUtf8(lines).c_str());
  gtk_window_set_title(GTK_WINDOW(box), ToUtf8(caption.empty() ? ApplicationTitle() : caption).c_str());
  const int response = gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
  if (buttons == MessageButtons::Ok) return MessageResult::Ok;
  return response == GTK_RESPONSE_YES ? MessageResult::Yes : MessageResult::No;
}

}  // namespace

MessageResult ShowMessageBox(const std::u16string& text, MessageButtons buttons, const std::u16string& caption) {
  return Show(text, buttons == MessageButtons::Ok ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION, buttons, caption);
}

void ShowErrorBox(const std::u16string& message) { Show(message, GTK_MESSAGE_ERROR, MessageButtons::Ok, u""); }

}  // namespace platform
