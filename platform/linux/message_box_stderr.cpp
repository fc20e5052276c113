// Message boxes of the screen: a screen saver's window cannot show a box (it covers the
// screen, and under xscreensaver it takes no input), so the message goes to the standard
// error, which xscreensaver keeps in its log, and a question is answered No (nothing is done
// that the user did not agree to). A
// program with dialogs (the settings) links boxes of its own, and this file then stays out
// of it: it is alone in its object file for that reason.
#include <cstdio>

#include "platform/forms/message_box.h"
#include "platform/text/text.h"

namespace platform {

MessageResult ShowMessageBox(const std::u16string& text, MessageButtons buttons, const std::u16string&) {
  std::fprintf(stderr, "pomuran-saver: %s\n", ToUtf8(text).c_str());
  return buttons == MessageButtons::YesNo ? MessageResult::No : MessageResult::Ok;
}

void ShowErrorBox(const std::u16string& message) {
  std::fprintf(stderr, "pomuran-saver: %s\n", ToUtf8(message).c_str());
}

}  // namespace platform
