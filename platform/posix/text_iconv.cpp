// Code page 932 conversion on a POSIX system, through glibc's iconv ("CP932"), so a POSIX
// backend reads and writes the same bytes a Japanese Windows system does.
#include <iconv.h>

#include <cerrno>
#include <vector>

#include "platform/text/text.h"

namespace platform {
namespace {

// One converter per direction and thread, opened on first use: opening a converter costs
// far more than converting a path, and paths are converted at every file call.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Usable()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return cd_; }

 private:
  iconv_t cd_;
};

iconv_t ToCp932() {
  thread_local Converter converter("CP932", "UTF-16LE");
  return converter.Usable() ? converter.Get() : reinterpret_cast<iconv_t>(-1);
}

iconv_t FromCp932() {
  thread_local Converter converter("UTF-16LE", "CP932");
  return converter.Usable() ? converter.Get() : reinterpret_cast<iconv_t>(-1);
}

// Converts with `cd` (its shift state reset first), so that an unconvertible character is
// replaced, not fatal.
std::string Convert(iconv_t cd, const char* in, size_t inLen, size_t unitSize, const std::string& replacement) {
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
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
  return out;
}

}  // namespace

std::string ToAnsi(const std::u16string& text) {
  return Convert(ToCp932(), reinterpret_cast<const char*>(text.data()), text.size() * 2, 2, "?");
}

std::u16string FromAnsi(const std::string& bytes) {
  std::string replacement("\xFD\xFF", 2);  // U+FFFD in UTF-16LE
  std::string raw = Convert(FromCp932(), bytes.data(), bytes.size(), 1, replacement);
  std::u16string out(raw.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(raw[2 * i]) | (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
  return out;
}

}  // namespace platform
