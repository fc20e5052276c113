// How the page's exported calls answer JavaScript: UTF-8 text that stays valid until the
// next answer (the page reads it at once), and JSON strings for the answers that are objects.
#pragma once
#include <string>

namespace app::web {

// Keeps `text` as the current answer and points at it.
const char* Answer(const std::u16string& text);
const char* AnswerUtf8(std::string text);

// `text` as a JSON string literal; control characters are left out (names and paths hold none).
std::string JsonString(const std::u16string& text);

}  // namespace app::web
