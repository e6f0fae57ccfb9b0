#include "tools/synth/filter.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/signal.h"

namespace tov::synth {

// Trapezoidal (zero-delay feedback) form: stays stable and in tune when the cutoff sweeps fast.
Filter::Output Filter::Process(float input, double cutoff, double resonance) {
  const double g = std::tan(cPi * std::clamp(cutoff, 10.0, 0.45 * cSampleRate) / cSampleRate);
  const double k = 1.0 / std::max(resonance, 0.1);
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = input - state2;
  const double v1 = a1 * state1 + a2 * v3;
  const double v2 = state2 + a2 * state1 + a3 * v3;
  state1 = 2.0 * v1 - state1;
  state2 = 2.0 * v2 - state2;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(input - k * v1 - v2)};
}

}  // namespace tov::synth
