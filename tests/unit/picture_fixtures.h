// The committed pictures of tests/unit/pictures/ (made by make_pictures.sh), and how far two
// colours or pictures lie apart, for the tests of the newer formats and of colour.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/pictures/bitmap.h"

namespace picture_test {

inline std::string Fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(POMU_SOURCE_DIR) / "tests" / "unit" / "pictures" / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline int Channel(platform::Color c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// The largest difference of any channel.
inline int Distance(platform::Color a, platform::Color b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8) most = std::max(most, std::abs(Channel(a, shift) - Channel(b, shift)));
  return most;
}

// The largest difference of any channel of any pixel; 256 for pictures of other sizes.
inline int LargestDifference(const platform::Bitmap& a, const platform::Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height()) return 256;
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) most = std::max(most, Distance(a.At(x, y), b.At(x, y)));
  return most;
}

}  // namespace picture_test
