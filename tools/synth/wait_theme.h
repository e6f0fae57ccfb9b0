// Waiting theme: the calm music under the shaking, one seamless loop of whole bars.
#pragma once

#include "tools/synth/signal.h"

namespace tov::synth {

// C lydian at 84 BPM, 8 bars (about 22.9 s): soft pads swaying between C major 7 and D over
// C (the raised fourth gives the curious, floating air), a music-box bell line with room
// to breathe, a quiet marimba ripple, a round bass and a faint wood-block tick-tock.
Signal WaitingTheme();

}  // namespace tov::synth
