// Signal: the synthesiser's sample buffer. Every clip is mono at one fixed rate; voices,
// effects and mastering all read and write this type.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace tov::synth {

inline constexpr int cSampleRate = 44100;
inline constexpr double cPi = 3.14159265358979323846;

// Mono samples, nominally in [-1, 1].
using Signal = std::vector<float>;

// Whole samples in `seconds`, rounded to the nearest sample.
inline std::int64_t SecondsToSamples(double seconds) {
  return static_cast<std::int64_t>(std::llround(seconds * cSampleRate));
}

}  // namespace tov::synth
