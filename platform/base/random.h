// The one pseudo-random generator of a process: a uniform integer in 0 .. n-1, seedable
// so a test replays a game exactly. xorshift-style generator (splitmix64): small, fast
// and of good quality for games.
#pragma once
#include <cstdint>

namespace platform {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed) { state_ = seed; }
  // Uniform integer in 0 .. n-1; 0 when n <= 0.
  int Next(int n) {
    if (n <= 0) return 0;
    // Rejection sampling keeps the result uniform for every n.
    const uint64_t range = static_cast<uint64_t>(n);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    uint64_t v;
    do v = NextRaw(); while (v >= limit);
    return static_cast<int>(v % range);
  }

 private:
  uint64_t NextRaw() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

}  // namespace platform
