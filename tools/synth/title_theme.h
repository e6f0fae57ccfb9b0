// Title theme: the bouncy music of the title screen, one seamless loop of whole bars.
#pragma once

#include "tools/synth/signal.h"

namespace tov::synth {

// C major at 126 BPM, 16 bars (about 30.5 s): a plucked lead over marimba arpeggios,
// off-beat chord stabs, a hopping bass, soft kick, clap, hats and shaker; bells double the
// lead in the second half. The last bar's fill leads straight back into the first.
Signal TitleTheme();

}  // namespace tov::synth
