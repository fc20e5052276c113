// Win32-only: lets dialog code see each message before it is dispatched (for
// IsDialogMessage, so Tab and arrow keys move between controls). A filter returns true
// when it handled the message.
#pragma once

namespace platform {

using MessageFilter = bool (*)(void* msg);  // msg is a MSG*
void AddMessageFilter(MessageFilter filter);

}  // namespace platform
