// SHA-256 (FIPS 180-4) of a byte string: how the installer knows that the files it is about
// to install are the ones it was built with.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace installer {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest Sha256(std::string_view bytes);

}  // namespace installer
