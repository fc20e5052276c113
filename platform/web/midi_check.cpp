// The Standard MIDI File check (see midi_check.h).
#include "platform/web/midi_check.h"

#include <cstdint>

namespace platform::web {
namespace {

uint32_t BigEndian(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  // The cast keeps bytes from 0x80 up from sign-extending over the higher ones; callers check the
  // range first.
  for (int i = 0; i < count; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

bool IsStandardMidiFile(const std::string& bytes) {
  if (bytes.size() < 14 || bytes.compare(0, 4, "MThd") != 0) return false;
  const uint32_t headerLength = BigEndian(bytes, 4, 4);
  // Subtracting from the size, at least 14 here, cannot wrap; 8 + headerLength could with a 32-bit
  // size_t.
  if (headerLength < 6 || headerLength > bytes.size() - 8) return false;
  const uint32_t format = BigEndian(bytes, 8, 2), tracks = BigEndian(bytes, 10, 2), division = BigEndian(bytes, 12, 2);
  if (format > 2 || tracks == 0 || division == 0) return false;
  size_t at = 8 + headerLength;
  uint32_t found = 0;
  while (found < tracks) {
    // The checks keep at from passing the end, so a file with too few tracks is refused here.
    if (bytes.size() - at < 8) return false;
    const uint32_t length = BigEndian(bytes, at + 4, 4);
    if (length > bytes.size() - at - 8) return false;
    if (bytes.compare(at, 4, "MTrk") == 0) ++found;
    at += 8 + static_cast<size_t>(length);
  }
  // Bytes after the last announced track are not looked at.
  return true;
}

}  // namespace platform::web
