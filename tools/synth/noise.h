// Noise: white noise from a fixed seed, so every build renders the same clip bit for bit.
#pragma once

#include <cstdint>

namespace tov::synth {

class Noise {
 public:
  explicit Noise(std::uint32_t seed);

  // Uniform in [-1, 1).
  float Next();

 private:
  std::uint32_t state;
};

}  // namespace tov::synth
