#pragma once
// The one seedable random source (--seed). Integer ranges exclude their upper end;
// float ranges and value() include both ends.
#include <cstdint>

namespace eng {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 0x5eed) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t NextU64();
  int Range(int minInclusive, int maxExclusive);
  float Range(float minInclusive, float maxInclusive);
  float value();  // [0, 1]

 private:
  uint64_t s_[4];
};

// The current world's source, as game code reads it.
namespace Random {
int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
float value();
}  // namespace Random

}  // namespace eng
