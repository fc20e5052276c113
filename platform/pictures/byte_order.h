// Reading the big-endian numbers of ISO media boxes and PNG chunks out of a file's bytes.
// The caller makes sure the four bytes are there.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

inline uint32_t BigEndian32(std::string_view bytes, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
  return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

}  // namespace platform
