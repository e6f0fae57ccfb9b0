// Instruments: the pitched voices the clips are played on. Each call renders one note as
// its own Signal that starts and ends at exactly zero, peaking near 1 at full strength;
// the note sounds for `gate` seconds and then rings out for the instrument's release.
#pragma once

#include "tools/synth/signal.h"

namespace tov::synth {

// A struck bell: two-operator FM at the inharmonic 1 : 3.5 ratio, long ring. `brightness`
// scales the FM index (1 glassy and bright, 0.3 a soft music-box tine).
Signal Bell(double frequency, double gate, double brightness);

// A wooden mallet bar: the fundamental with the quickly fading fourth-ish overtones of a
// marimba bar; rings for a time that shortens with pitch.
Signal Marimba(double frequency);

// A plucked synth string: saw and square through a low-pass that closes after the pick.
// `brightness` 0 to 1 sets how far the filter opens.
Signal Pluck(double frequency, double gate, double brightness);

// A soft pad: three detuned saws under a slowly breathing four-pole low-pass, slow swell.
Signal Pad(double frequency, double gate);

// A round plucked bass: a sine body with a filtered saw for its bite on small speakers.
Signal Bass(double frequency, double gate);

}  // namespace tov::synth
