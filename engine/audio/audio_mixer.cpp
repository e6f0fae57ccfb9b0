#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"

namespace tov {
namespace {

// Moves `position` on by `frames` of a clip of `length` frames; false when a clip that does
// not loop ran out.
bool StepPosition(double& position, double frames, double length, bool loop) {
  position += frames;
  if (position < length) return true;
  if (!loop) return false;
  position = std::fmod(position, length);
  return true;
}

float GainOf(const AudioSource& source) {
  if (source.mute || !(source.volume > 0.0f)) return 0.0f;  // NaN counts as silent
  return std::min(source.volume, 1.0f);
}

}  // namespace

void AudioMixer::Mix(float* stereo, std::size_t frames) const {
  std::fill(stereo, stereo + frames * cChannels, 0.0f);
  for (AudioSource* source = AudioSource::FirstLive(); source; source = source->NextLive())
    if (source->playing_) MixSource(*source, stereo, frames, outputRate_);
}

void AudioMixer::MixSource(AudioSource& source, float* stereo, std::size_t frames, int outputRate) {
  const AudioClip& clip = *source.clip_.Get();
  const float* samples = clip.Samples().data();
  const std::size_t length = clip.FrameCount();
  const double lengthFrames = static_cast<double>(length);
  const std::size_t channels = static_cast<std::size_t>(clip.Channels());
  const double step = static_cast<double>(clip.SampleRate()) / outputRate;
  const bool loop = source.loop;
  const float target = GainOf(source);
  float gain = source.fresh_ ? target : source.appliedGain_;
  source.fresh_ = false;
  source.appliedGain_ = target;

  if (gain == 0.0f && target == 0.0f) {
    if (!StepPosition(source.position_, step * static_cast<double>(frames), lengthFrames, loop)) source.Stop();
    return;
  }
  const float gainStep = (target - gain) / static_cast<float>(frames);
  double position = source.position_;
  for (std::size_t i = 0; i < frames; ++i) {
    const auto at = static_cast<std::size_t>(position);
    const auto fraction = static_cast<float>(position - static_cast<double>(at));
    // Between the last sample and the next one: the clip's first when it loops (so the wrap
    // is seamless), silence when it ends.
    const float* a = samples + at * channels;
    const bool last = at + 1 >= length;
    const float* b = last ? samples : a + channels;
    const float toNext = last && !loop ? 0.0f : 1.0f;
    const float left = a[0] + (b[0] * toNext - a[0]) * fraction;
    const float right = channels == 2 ? a[1] + (b[1] * toNext - a[1]) * fraction : left;
    stereo[2 * i] += left * gain;
    stereo[2 * i + 1] += right * gain;
    gain += gainStep;
    if (!StepPosition(position, step, lengthFrames, loop)) {
      source.Stop();
      return;
    }
  }
  source.position_ = position;
}

void AudioMixer::Advance(double seconds) {
  for (AudioSource* source = AudioSource::FirstLive(); source; source = source->NextLive()) {
    if (!source->playing_) continue;
    const AudioClip& clip = *source->clip_.Get();
    if (!StepPosition(source->position_, seconds * clip.SampleRate(), static_cast<double>(clip.FrameCount()),
                      source->loop))
      source->Stop();
  }
}

}  // namespace tov
