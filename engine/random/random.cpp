#include "engine/random/random.h"

#include <chrono>
#include <cmath>

namespace tov {
namespace {

struct Pcg32 {
  std::uint64_t state = 0;
  std::uint64_t inc = 1;
  std::uint64_t draws = 0;

  void Seed(std::uint64_t seed) {
    state = 0;
    inc = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    draws = 0;
    Next();
    state += seed;
    Next();
    draws = 0;
  }

  std::uint32_t Next() {
    ++draws;
    std::uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
  }

  // Unbiased value in [0, bound) by rejection (Lemire's method).
  std::uint32_t Below(std::uint32_t bound) {
    std::uint64_t m = static_cast<std::uint64_t>(Next()) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
      std::uint32_t threshold = -bound % bound;
      while (low < threshold) {
        m = static_cast<std::uint64_t>(Next()) * bound;
        low = static_cast<std::uint32_t>(m);
      }
    }
    return static_cast<std::uint32_t>(m >> 32u);
  }
};

Pcg32& Generator() {
  static Pcg32 generator = [] {
    Pcg32 g;
    g.Seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return g;
  }();
  return generator;
}

}  // namespace

void Random::Seed(std::uint64_t seed) { Generator().Seed(seed); }

int Random::Range(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(Generator().Below(static_cast<std::uint32_t>(n)));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // In 64 bits: max - min overflows int for ranges wider than half of it.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(Generator().Below(span)));
}

float Random::Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes both ends reachable.
  return static_cast<float>(Generator().Next() >> 8u) / 16777215.0f;
}

float Random::Range(float min, float max) {
  // std::lerp is exact at both ends and never leaves them; min + (max - min) * v rounds
  // past them (Range(-1, 0.7) gave 0.70000005 for a draw of 1).
  return std::lerp(min, max, Value());
}

std::uint64_t Random::DrawCount() { return Generator().draws; }

}  // namespace tov
