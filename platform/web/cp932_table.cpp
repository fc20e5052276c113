// Table-driven code page 932: see cp932_table.h.
#include "platform/web/cp932_table.h"

#include <cstdint>
#include <vector>

namespace platform {
namespace cp932 {
namespace {

struct Cp932Row {
  uint8_t lead;
  const char16_t* codePoints;  // 188 code points by trail byte, U+FFFF for none; or nullptr:
  char16_t firstCodePoint;     // the row counts up from this one
};
struct Cp932Override {
  char16_t codePoint;
  uint16_t code;  // 0: not encodable
};
#include "platform/web/cp932_table_data.inc"

constexpr char16_t kNone = 0xFFFF;
constexpr int kTrailCount = 188;

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Trail bytes 0x40-0x7E and 0x80-0xFC as 0..187; -1 for any other byte.
int TrailIndex(unsigned char b) {
  if (b >= 0x40 && b <= 0x7E) return b - 0x40;
  if (b >= 0x80 && b <= 0xFC) return b - 0x41;
  return -1;
}

unsigned char TrailByte(int index) { return static_cast<unsigned char>(index < 0x3F ? index + 0x40 : index + 0x41); }

// Double-byte code points by (lead, trail index), kNone where the pair means nothing.
const std::vector<char16_t>& DoubleByteTable() {
  static const std::vector<char16_t> table = [] {
    std::vector<char16_t> t(256 * kTrailCount, kNone);
    for (const Cp932Row& row : kCp932Rows)
      for (int i = 0; i < kTrailCount; ++i)
        t[row.lead * kTrailCount + i] = row.codePoints ? row.codePoints[i] : static_cast<char16_t>(row.firstCodePoint + i);
    return t;
  }();
  return table;
}

// Code by code point (a byte, or lead << 8 | trail), 0 where there is none. A code point two
// codes decode to is encoded as the later one, unless the overrides say otherwise.
const std::vector<uint16_t>& EncodeTable() {
  static const std::vector<uint16_t> table = [] {
    std::vector<uint16_t> t(0x10000, 0);
    for (int b = 1; b < 0x80; ++b) t[b] = static_cast<uint16_t>(b);
    for (int b = 0xA1; b <= 0xDF; ++b) t[0xFF61 + b - 0xA1] = static_cast<uint16_t>(b);
    const std::vector<char16_t>& decode = DoubleByteTable();
    for (int lead = 0; lead < 256; ++lead)
      for (int i = 0; i < kTrailCount; ++i) {
        char16_t u = decode[lead * kTrailCount + i];
        if (u != kNone) t[u] = static_cast<uint16_t>(lead << 8 | TrailByte(i));
      }
    for (const Cp932Override& o : kCp932EncodeOverrides) t[o.codePoint] = o.code;
    return t;
  }();
  return table;
}

}  // namespace

std::string Encode(const std::u16string& text) {
  const std::vector<uint16_t>& table = EncodeTable();
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t u = text[i];
    if (u == 0) {  // the table keeps 0 for "none"
      out += '\0';
      continue;
    }
    uint16_t code = (u >= 0xD800 && u <= 0xDFFF) ? 0 : table[u];
    if (code == 0) {
      out += '?';
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size()) ++i;
    } else if (code > 0xFF) {
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    } else {
      out += static_cast<char>(code);
    }
  }
  return out;
}

std::u16string Decode(const std::string& bytes) {
  const std::vector<char16_t>& table = DoubleByteTable();
  std::u16string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
    } else if (b >= 0xA1 && b <= 0xDF) {
      out += static_cast<char16_t>(0xFF61 + b - 0xA1);
    } else {
      char16_t u = kNone;
      if (IsLead(b) && i + 1 < bytes.size()) {
        int trail = TrailIndex(static_cast<unsigned char>(bytes[i + 1]));
        if (trail >= 0) u = table[b * kTrailCount + trail];
      }
      if (u == kNone) {
        out += u'\uFFFD';  // this byte only: the next may start a character of its own
      } else {
        out += u;
        ++i;
      }
    }
  }
  return out;
}

}  // namespace cp932
}  // namespace platform
