// Mastering: the last steps every clip goes through, and the measurements they rest on.
// Loudness is a gated RMS (the 50 ms blocks within 20 dB of the loudest), so a short chime
// and a long loop are matched on how loud they sound while they sound, not on their tails.
#pragma once

#include "tools/synth/signal.h"

namespace tov::synth {

// dBFS of a full-scale square wave = 0; silence gives -inf.
double GatedRmsDb(const Signal& signal);

// Largest absolute sample, in dBFS.
double PeakDb(const Signal& signal);

// Subtracts the mean. For a loop this is the DC removal that keeps the seam intact.
void RemoveDc(Signal& signal);

// Raised-cosine fades over the first `fadeIn` and last `fadeOut` seconds; the first and
// last samples become exactly 0.
void FadeEdges(Signal& signal, double fadeIn, double fadeOut);

// Scales the signal to `targetDb` gated RMS, or less where that would put its peak above
// `ceilingDb`.
void Normalise(Signal& signal, double targetDb, double ceilingDb);

}  // namespace tov::synth
