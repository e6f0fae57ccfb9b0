/*
 * Computes the level from the time and gate alone, keeping no state, so samples may be asked for
 * in any order.
 */
#include "tools/synth/envelope.h"

#include <cmath>

#include "tools/synth/signal.h"

namespace tov::synth {
namespace {

double RaisedCosine(double x) { return 0.5 - 0.5 * std::cos(cPi * x); }

}  // namespace

double Envelope::At(double t, double gate) const {
  if (t < 0.0 || t >= gate + release) {
    return 0.0;
  }
  const auto held = [this](double s) {
    const double rise = attack > 0.0 && s < attack ? RaisedCosine(s / attack) : 1.0;
    const double fall = s > attack ? sustain + (1.0 - sustain) * std::exp(-(s - attack) / decay) : 1.0;
    return rise * fall;
  };
  if (t < gate) {
    return held(t);
  }
  // Scales the level reached at gate end, even mid-attack, so nothing jumps. A zero release has
  // already returned above, before this division.
  return held(gate) * RaisedCosine(1.0 - (t - gate) / release);
}

}  // namespace tov::synth
