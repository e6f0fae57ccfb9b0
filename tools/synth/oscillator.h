// Oscillator: band-limited triangle, saw and square waves whose pitch may glide. Saw and
// square are corrected at their edges (polyBLEP) so bright notes do not alias into harsh
// noise; pure sines need no state and come from SineCycles.
#pragma once

namespace tov::synth {

class Oscillator {
 public:
  enum class Shape { Triangle, Saw, Square };

  // `startPhase` is the starting point in cycles, [0, 1).
  explicit Oscillator(Shape waveShape, double startPhase = 0.0);

  // The next sample, in [-1, 1], at `frequency` Hz (may change every sample).
  float Next(double frequency);

 private:
  Shape shape;
  double phase;
  float triangleState;  // starts on the ideal triangle so there is no settling drift
};

// sin(2π · cycles): the sine of a phase counted in cycles.
float SineCycles(double cycles);

}  // namespace tov::synth
