// The mixer: every playing source of a run's list summed into one stereo float stream, and
// the one place where play positions advance (by mixed frames, or by seconds without sound).
// Both audio devices use it, so sources end, loop and report their time the same way on each.
#pragma once

#include <cstddef>

namespace tov {

class AudioSource;
class AudioSourceList;

class AudioMixer {
 public:
  static constexpr int cChannels = 2;

  // Mixes at `outputRate` frames per second; clips of other rates are resampled linearly.
  explicit AudioMixer(int outputRate) : outputRate_(outputRate) {}

  int OutputRate() const { return outputRate_; }
  // Overwrites `stereo` (frames * 2 values, interleaved left/right) with the sum of every
  // playing source of `sources`, each at its volume clamped to 0..1 (0 when muted), and
  // advances them by `frames`. Allocates nothing.
  void Mix(AudioSourceList& sources, float* stereo, std::size_t frames) const;
  // Advances every playing source of `sources` by `seconds` as if it had been mixed.
  static void Advance(AudioSourceList& sources, double seconds);

 private:
  static void MixSource(AudioSource& source, float* stereo, std::size_t frames, int outputRate);

  int outputRate_;
};

}  // namespace tov
