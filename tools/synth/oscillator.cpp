/*
 * Generates waveforms one sample at a time from a phase counted in cycles. Next computes the value
 * at the current phase and then advances it, so the first sample lies at the start phase and pitch
 * changes cause no jump in phase.
 */
#include "tools/synth/oscillator.h"

#include <cmath>

#include "tools/synth/signal.h"

namespace tov::synth {
namespace {

// Smooths a unit step at phase 0 over one sample on each side.
double PolyBlep(double t, double dt) {
  // Just after the edge. At phase 0 this gives -1, which lifts the saw from -1 to 0, the middle of
  // its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

float SineCycles(double cycles) { return static_cast<float>(std::sin(2.0 * cPi * cycles)); }

Oscillator::Oscillator(Shape waveShape, double startPhase)
    : shape(waveShape),
      phase(startPhase),
      triangleState(static_cast<float>(startPhase < 0.5 ? 4.0 * startPhase - 1.0 : 3.0 - 4.0 * startPhase)) {}

float Oscillator::Next(double frequency) {
  const double dt = frequency / cSampleRate;
  double value = 0.0;
  switch (shape) {
    case Shape::Saw:
      value = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
      break;
    case Shape::Square:
    case Shape::Triangle: {
      double square = phase < 0.5 ? 1.0 : -1.0;
      square += PolyBlep(phase, dt);
      // The falling edge lies half a cycle on, so the phase is shifted by 0.5 and the correction
      // is subtracted.
      square -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
      if (shape == Shape::Square) {
        value = square;
        break;
      }
      // A leaky integral of the band-limited square is a band-limited triangle.
      triangleState = static_cast<float>(dt * 4.0 * square + (1.0 - dt) * triangleState);
      value = triangleState;
      break;
    }
  }
  phase += dt;
  // Wraps the phase back into [0, 1), which the edge tests rely on.
  phase -= std::floor(phase);
  return static_cast<float>(value);
}

}  // namespace tov::synth
