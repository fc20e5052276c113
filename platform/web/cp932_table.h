// Code page 932 (Windows' Shift-JIS) from a table of our own, for C libraries whose iconv has
// no such converter (Emscripten's knows SHIFT_JIS, which lacks Windows' extensions). The table
// (cp932_table_data.inc) is generated from glibc's iconv by web/make_cp932_table.py, and both
// functions replace what they cannot convert exactly as the headless backend's iconv-based
// ToAnsi and FromAnsi do, so the two backends give the same bytes and text; the unit test
// Cp932Table compares them over every character and every one- and two-byte sequence.
#pragma once
#include <string>

namespace platform {
namespace cp932 {

// UTF-16 -> code page 932. A character it cannot spell becomes '?'; a high surrogate takes the
// unit after it with it (as iconv skips the pair it refused).
std::string Encode(const std::u16string& text);
// Code page 932 -> UTF-16. Each byte that starts no character becomes U+FFFD.
std::u16string Decode(const std::string& bytes);

}  // namespace cp932
}  // namespace platform
