// Envelope: the loudness shape of one note. The attack and the release are raised-cosine
// curves, so a note starts and ends at exactly zero with no step; between them the level
// falls exponentially from 1 towards the sustain level.
#pragma once

namespace tov::synth {

struct Envelope {
  double attack = 0.005;  // seconds from 0 to 1
  double decay = 0.3;     // seconds: time constant of the fall towards `sustain`
  double sustain = 0.0;   // level while the gate stays open
  double release = 0.1;   // seconds from the level at gate end to 0

  // Level at `t` seconds after the note starts, for a gate open `gate` seconds; 0 outside
  // [0, gate + release].
  double At(double t, double gate) const;
};

}  // namespace tov::synth
