#include "tools/synth/noise.h"

namespace tov::synth {

// xorshift32 never leaves 0, so a zero seed is moved off it.
Noise::Noise(std::uint32_t seed) : state(seed != 0 ? seed : 0x9E3779B9u) {}

float Noise::Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

}  // namespace tov::synth
