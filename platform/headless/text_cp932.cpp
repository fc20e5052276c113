// Code page 932 conversion for the headless backend, through glibc's iconv ("CP932"),
// so native tests see the same bytes a Japanese Windows system writes.
#include <iconv.h>

#include <cerrno>
#include <vector>

#include "platform/text.h"

namespace platform {
namespace {

// Converts one character at a time so that an unconvertible one is replaced, not fatal.
std::string Convert(const char* to, const char* from, const char* in, size_t inLen, size_t unitSize,
                    const std::string& replacement) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  std::string out;
  std::vector<char> buffer(inLen * 4 + 16);
  char* src = const_cast<char*>(in);
  size_t left = inLen;
  while (left > 0) {
    char* dst = buffer.data();
    size_t room = buffer.size();
    size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buffer.data(), dst - buffer.data());
    if (rc == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: skip one unit (a whole surrogate pair counts as two) and mark it.
      out += replacement;
      size_t skip = unitSize;
      if (unitSize == 2 && left >= 4) {
        char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(src[0]) | (static_cast<unsigned char>(src[1]) << 8));
        if (unit >= 0xD800 && unit <= 0xDBFF) skip = 4;
      }
      if (skip > left) skip = left;
      src += skip;
      left -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string ToAnsi(const std::u16string& text) {
  return Convert("CP932", "UTF-16LE", reinterpret_cast<const char*>(text.data()), text.size() * 2, 2, "?");
}

std::u16string FromAnsi(const std::string& bytes) {
  std::string replacement("\xFD\xFF", 2);  // U+FFFD in UTF-16LE
  std::string raw = Convert("UTF-16LE", "CP932", bytes.data(), bytes.size(), 1, replacement);
  std::u16string out(raw.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(raw[2 * i]) | (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
  return out;
}

}  // namespace platform
