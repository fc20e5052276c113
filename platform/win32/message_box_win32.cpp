// Message boxes on Windows, owned by the active window so they stay in front of it.
#include <windows.h>

#include "platform/application.h"
#include "platform/message_box.h"

namespace platform {
namespace {
const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
}  // namespace

MessageResult ShowMessageBox(const std::u16string& text, MessageButtons buttons, const std::u16string& caption) {
  const std::u16string& title = caption.empty() ? ApplicationTitle() : caption;
  UINT type = buttons == MessageButtons::YesNo ? (MB_YESNO | MB_ICONQUESTION) : MB_OK;
  int rc = MessageBoxW(GetActiveWindow(), W(text), W(title), type | MB_TASKMODAL);
  if (buttons == MessageButtons::Ok) return MessageResult::Ok;
  return rc == IDYES ? MessageResult::Yes : MessageResult::No;
}

void ShowErrorBox(const std::u16string& message) {
  MessageBoxW(GetActiveWindow(), W(message), W(ApplicationTitle()), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}


}  // namespace platform
