// Message boxes on Windows, owned by the active window so they stay in front of it.
#include <windows.h>

#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/win32/win32_helpers.h"

namespace platform {
namespace {
}  // namespace

MessageResult ShowMessageBox(const std::u16string& text, MessageButtons buttons, const std::u16string& caption) {
  const std::u16string& title = caption.empty() ? ApplicationTitle() : caption;
  UINT type = buttons == MessageButtons::YesNo ? (MB_YESNO | MB_ICONQUESTION) : MB_OK;
  int rc = MessageBoxW(GetActiveWindow(), Wide(text), Wide(title), type | MB_TASKMODAL);
  if (buttons == MessageButtons::Ok) return MessageResult::Ok;
  return rc == IDYES ? MessageResult::Yes : MessageResult::No;
}

void ShowErrorBox(const std::u16string& message) {
  MessageBoxW(GetActiveWindow(), Wide(message), Wide(ApplicationTitle()), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}


}  // namespace platform
