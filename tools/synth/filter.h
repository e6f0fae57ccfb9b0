// Filter: a two-pole state-variable filter whose cutoff and resonance may move every sample
// (wah sweeps, swishes, opening plucks). One call gives low-, band- and high-pass outputs.
#pragma once

namespace tov::synth {

class Filter {
 public:
  struct Output {
    float low;
    float band;
    float high;
  };

  // Filters one sample. `cutoff` in Hz (clamped below Nyquist), `resonance` is Q (0.5 is
  // gentle, 5 rings).
  Output Process(float input, double cutoff, double resonance);

 private:
  double state1 = 0.0;
  double state2 = 0.0;
};

}  // namespace tov::synth
