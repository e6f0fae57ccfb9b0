// Sound effects: the five short clips of the game, each composed before mastering. They
// are kept apart in register and colour so a player tells them apart at once.
#pragma once

#include "tools/synth/signal.h"

namespace tov::synth {

// The answer is revealed: a marimba-and-bell arpeggio up a C major chord into a ringing
// bell chord with high sparkles (~1.3 s).
Signal RevealChime();

// The phone is being shaken: a soft rising fifth with airy shimmer (~0.55 s). It is
// started again every few frames and layers, so it swells in with no transient at all.
Signal ShakeSwell();

// The picture was shaken clear too early: a muted-trumpet "wah, wah, wah-ah-ah" falling
// by semitones, the last note wobbling (~1.1 s).
Signal TooEarlyWah();

// The menu opens: two little bells a fourth apart over a jingle of tiny bells (~0.5 s).
Signal MenuJingle();

// A new round: a rising filtered-noise swish with a tone gliding up an octave into a
// marimba note (~0.42 s).
Signal RoundSwish();

}  // namespace tov::synth
