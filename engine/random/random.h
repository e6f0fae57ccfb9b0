// The shared random generator every part of the game draws from.
//
// Hand-rolled (PCG32) rather than <random>'s distributions so that one seed gives the same
// sequence on every standard library: a seeded headless run replays exactly, in the
// browser build too.
#pragma once

#include <cstdint>

namespace tov {

class Random {
 public:
  // Restarts the shared sequence from `seed`.
  static void Seed(std::uint64_t seed);
  // A uniform integer in [0, n); 0 when n <= 0 (no number is drawn then).
  static int Range(int n);
  // A uniform integer in [min, max); min when max <= min.
  static int Range(int min, int max);
  // A uniform float in the closed range [min, max].
  static float Range(float min, float max);
  // A uniform float in [0, 1].
  static float Value();
  // How many numbers have been drawn since the last Seed (lets tests see that none was).
  static std::uint64_t DrawCount();
};

}  // namespace tov
