// The shared random generator: seeded runs replay, ranges hold their documented ends.
#include "engine/random/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace tov {
namespace {

std::vector<float> Draws(std::uint64_t seed) {
  Random::Seed(seed);
  std::vector<float> draws;
  for (int i = 0; i < 5; ++i) draws.push_back(static_cast<float>(Random::Range(1000)));
  for (int i = 0; i < 5; ++i) draws.push_back(Random::Range(-2.0f, 2.0f));
  return draws;
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  EXPECT_EQ(Draws(42), Draws(42));
  EXPECT_NE(Draws(42), Draws(43));
  // The generator is our own, so the sequence is the same on every standard library.
  Random::Seed(1);
  std::vector<int> first;
  for (int i = 0; i < 4; ++i) first.push_back(Random::Range(100));
  Random::Seed(1);
  for (int expected : first) EXPECT_EQ(Random::Range(100), expected);
}

TEST(Random, EmptyIntegerRangesGiveTheirLowerEndAndDrawNothing) {
  Random::Seed(7);
  EXPECT_EQ(Random::Range(0), 0);
  EXPECT_EQ(Random::Range(-3), 0);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::DrawCount(), 0u);
  EXPECT_EQ(Random::Range(1), 0);
  EXPECT_EQ(Random::DrawCount(), 1u);
}

TEST(Random, IntegerRangesStayHalfOpenEvenAtTheLimits) {
  Random::Seed(3);
  bool sawTop = false, sawBottom = false;
  for (int i = 0; i < 200; ++i) {
    int v = Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    sawBottom = sawBottom || v == -2;
    sawTop = sawTop || v == 2;
  }
  EXPECT_TRUE(sawBottom && sawTop);
  // The widest range does not overflow into a constant answer.
  int below = 0;
  for (int i = 0; i < 100; ++i) {
    int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    below += v < 0;
  }
  EXPECT_GT(below, 20);
  EXPECT_LT(below, 80);
}

TEST(Random, FloatRangesAreClosedAtBothEnds) {
  // Seeds whose first draw is exactly the top and exactly the bottom of [0, 1].
  constexpr std::uint64_t cTopSeed = 7263974;
  constexpr std::uint64_t cBottomSeed = 15621964;
  Random::Seed(cTopSeed);
  EXPECT_EQ(Random::Value(), 1.0f);
  Random::Seed(cBottomSeed);
  EXPECT_EQ(Random::Value(), 0.0f);

  for (auto [min, max] : {std::pair{-1.0f, 0.7f}, std::pair{0.1f, 0.3f}, std::pair{-0.3f, 0.1f}}) {
    Random::Seed(cTopSeed);
    EXPECT_EQ(Random::Range(min, max), max);
    Random::Seed(cBottomSeed);
    EXPECT_EQ(Random::Range(min, max), min);
  }
  Random::Seed(9);
  for (int i = 0; i < 1000; ++i) {
    float v = Random::Range(-1.0f, 0.7f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 0.7f);
  }
}

}  // namespace
}  // namespace tov
