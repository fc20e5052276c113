// System ANSI code page conversion on Windows (CP_ACP: 932 on a Japanese system).
#include <windows.h>

#include "platform/text/text.h"

namespace platform {

std::string ToAnsi(const std::u16string& text) {
  if (text.empty()) return std::string();
  const wchar_t* src = reinterpret_cast<const wchar_t*>(text.data());
  // No best fit: a character the code page lacks becomes '?', never a look-alike such as '"'
  // for a full-width quotation mark, which would change the meaning of what it is written into.
  int len = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, src, static_cast<int>(text.size()), nullptr, 0, nullptr,
                                nullptr);
  std::string out(len, '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, src, static_cast<int>(text.size()), out.data(), len, nullptr,
                      nullptr);
  return out;
}

std::u16string FromAnsi(const std::string& bytes) {
  if (bytes.empty()) return std::u16string();
  // Counts UTF-16 units, not bytes: a two-byte character on page 932 gives one.
  int len = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(len, u'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), reinterpret_cast<wchar_t*>(out.data()), len);
  return out;
}

}  // namespace platform
