// The one answer buffer of the page's exported calls (all run on the page's one thread).
#include "app/web/page_answer.h"

#include "platform/text/text.h"

namespace app::web {
namespace {
std::string g_answer;
}

const char* AnswerUtf8(std::string text) {
  g_answer = std::move(text);
  return g_answer.c_str();
}

const char* Answer(const std::u16string& text) { return AnswerUtf8(platform::ToUtf8(text)); }

std::string JsonString(const std::u16string& text) {
  std::string out = "\"";
  for (char c : platform::ToUtf8(text)) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + "\"";
}

}  // namespace app::web
