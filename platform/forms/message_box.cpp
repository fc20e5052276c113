// Parts of the message-box service that are the same on both backends.
#include "platform/forms/message_box.h"

#include "platform/text/text.h"

namespace platform {

HandlerError::HandlerError(std::u16string message)
    : std::runtime_error(ToUtf8(message)), message_(std::move(message)) {}

}  // namespace platform
