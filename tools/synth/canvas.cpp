/*
 * Adds gain-scaled voices sample by sample into one buffer, wrapping or cutting positions outside
 * it.
 */
#include "tools/synth/canvas.h"

namespace tov::synth {

Canvas::Canvas(std::int64_t length, bool wrapAround)
    : samples(static_cast<std::size_t>(length), 0.0f), loops(wrapAround) {}

void Canvas::Mix(const Signal& voice, std::int64_t start, float gain) {
  const auto length = static_cast<std::int64_t>(samples.size());
  if (length == 0) {
    return;
  }
  for (std::size_t i = 0; i < voice.size(); ++i) {
    std::int64_t at = start + static_cast<std::int64_t>(i);
    if (loops) {
      // The remainder of a negative position is negative, hence the added length: with length 10,
      // -3 stays -3, then becomes 7.
      at = ((at % length) + length) % length;
    } else if (at < 0 || at >= length) {
      continue;
    }
    samples[static_cast<std::size_t>(at)] += gain * voice[i];
  }
}

}  // namespace tov::synth
