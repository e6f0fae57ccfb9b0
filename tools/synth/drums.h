// Drums: the light percussion of the music. Each call renders one hit as a Signal that
// starts and ends at zero, peaking near 1; noisy hits take a seed so each can differ while
// the render stays the same from build to build.
#pragma once

#include <cstdint>

#include "tools/synth/signal.h"

namespace tov::synth {

// A soft, round kick: a sine dropping from about 160 Hz to 50 Hz.
Signal Kick();

// A light snare-clap: band-passed noise over a short tonal body.
Signal Snare(std::uint32_t seed);

// A closed hi-hat tick: high-passed noise, very short.
Signal HiHat(std::uint32_t seed);

// A shaker grain: band-passed noise with a soft front.
Signal Shaker(std::uint32_t seed);

// A wood-block tock at `frequency` (a clock's tick when alternated high and low).
Signal WoodBlock(double frequency);

}  // namespace tov::synth
