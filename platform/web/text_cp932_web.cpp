// Code page 932 conversion for the web build: Emscripten's iconv has no CP932, so the
// conversion uses our own table, which converts as the headless backend's iconv does.
#include "platform/text/text.h"
#include "platform/web/cp932_table.h"

namespace platform {

std::string ToAnsi(const std::u16string& text) { return cp932::Encode(text); }

std::u16string FromAnsi(const std::string& bytes) { return cp932::Decode(bytes); }

}  // namespace platform
