// Reverb: a light room (parallel damped combs into series all-passes) that puts the dry
// voices in one space. For a loop it renders the steady state of the loop played forever,
// so the tail of the last bars sounds under the first and the seam carries no gap.
#pragma once

#include "tools/synth/signal.h"

namespace tov::synth {

struct ReverbSettings {
  double roomSize = 0.7;    // 0 small and short, 1 long
  double damping = 0.4;     // 0 bright tail, 1 dark tail
  double wet = 0.2;         // level of the reverberation added to the dry signal
  double preDelay = 0.012;  // seconds before the first reflections
};

// Adds the reverberation of `signal` to it, in place. When `loops`, `signal` is one period
// of an endless loop; otherwise what rings past the end is cut (leave room for it).
void AddReverb(Signal& signal, const ReverbSettings& settings, bool loops);

}  // namespace tov::synth
