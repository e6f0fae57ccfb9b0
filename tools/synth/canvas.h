// Canvas: the clip being mixed. Voices are added at sample positions; on a looping canvas
// whatever rings past the end comes round to the start, so the loop's seam sounds like any
// other moment of the music.
#pragma once

#include <cstdint>

#include "tools/synth/signal.h"

namespace tov::synth {

class Canvas {
 public:
  // `length` samples of silence; `wrapAround` makes the end wrap round to the start.
  Canvas(std::int64_t length, bool wrapAround);

  // Adds `voice` × `gain` from sample `start` (may be negative or past the end; what falls
  // outside is cut unless the canvas loops).
  void Mix(const Signal& voice, std::int64_t start, float gain);

  Signal& Samples() { return samples; }

 private:
  Signal samples;
  bool loops;
};

}  // namespace tov::synth
