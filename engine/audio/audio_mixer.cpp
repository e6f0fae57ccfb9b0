#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_list.h"
#include "engine/audio/detail/clip_stream.h"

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

void AudioMixer::Mix(AudioSourceList& sources, float* stereo, std::size_t frames) const {
  std::fill(stereo, stereo + frames * cChannels, 0.0f);
  for (AudioSource* source = sources.First(); source; source = source->NextLive())
    if (source->playing_) MixSource(*source, stereo, frames, outputRate_);
}

namespace {

// A whole clip's frames, straight from its samples.
struct WholeFrames {
  const float* samples;
  std::size_t channels;
  const float* Frame(std::size_t at) const { return samples + at * channels; }
};

// A streamed clip's frames, from the window its source's stream last filled.
struct StreamedFrames {
  const ClipStream& stream;
  const float* Frame(std::size_t at) const { return stream.Frame(at); }
};

// What one run of mixing carries from frame to frame.
struct Run {
  double position;
  float gain;
  float gainStep;
};

// Adds `frames` output frames of a clip of `length` frames to `stereo`, from and advancing
// `run`; false when a clip that does not loop ran out.
template <class Frames>
bool MixRun(const Frames& clip, std::size_t length, std::size_t channels, double step, bool loop, float* stereo,
            std::size_t frames, Run& run) {
  const double lengthFrames = static_cast<double>(length);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto at = static_cast<std::size_t>(run.position);
    const auto fraction = static_cast<float>(run.position - static_cast<double>(at));
    // Between the last sample and the next one: the clip's first when it loops (so the wrap
    // is seamless), silence when it ends.
    const float* a = clip.Frame(at);
    const bool last = at + 1 >= length;
    const float* b = last ? (loop ? clip.Frame(0) : a) : clip.Frame(at + 1);
    const float toNext = last && !loop ? 0.0f : 1.0f;
    const float left = a[0] + (b[0] * toNext - a[0]) * fraction;
    const float right = channels == 2 ? a[1] + (b[1] * toNext - a[1]) * fraction : left;
    stereo[2 * i] += left * run.gain;
    stereo[2 * i + 1] += right * run.gain;
    run.gain += run.gainStep;
    if (!StepPosition(run.position, step, lengthFrames, loop)) return false;
  }
  return true;
}

}  // namespace

void AudioMixer::MixSource(AudioSource& source, float* stereo, std::size_t frames, int outputRate) {
  const AudioClip& clip = *source.clip_.Get();
  const std::size_t length = clip.FrameCount();
  const std::size_t channels = static_cast<std::size_t>(clip.Channels());
  const double step = static_cast<double>(clip.SampleRate()) / outputRate;
  const bool loop = source.loop;
  const float target = GainOf(source);
  const float gain = source.fresh_ ? target : source.appliedGain_;
  source.fresh_ = false;
  source.appliedGain_ = target;

  if (gain == 0.0f && target == 0.0f) {
    if (!StepPosition(source.position_, step * static_cast<double>(frames), static_cast<double>(length), loop))
      source.Stop();
    return;
  }
  Run run{source.position_, gain, (target - gain) / static_cast<float>(frames)};
  if (!source.stream_) {
    if (!MixRun(WholeFrames{clip.Samples().data(), channels}, length, channels, step, loop, stereo, frames, run)) {
      source.Stop();
      return;
    }
    source.position_ = run.position;
    return;
  }
  // A streamed clip is mixed in runs short enough that the frames each reads fit the window.
  ClipStream& stream = *source.stream_;
  const auto perRun = std::max<std::size_t>(
      1, static_cast<std::size_t>(static_cast<double>(stream.Capacity() - std::min<std::size_t>(stream.Capacity(), 2)) /
                                  step));
  for (std::size_t done = 0; done < frames;) {
    const std::size_t count = std::min(perRun, frames - done);
    const auto from = static_cast<std::size_t>(run.position);
    const auto needed = static_cast<std::size_t>(std::ceil(static_cast<double>(count) * step)) + 2;
    if (!stream.Fill(from, needed, loop) ||
        !MixRun(StreamedFrames{stream}, length, channels, step, loop, stereo + 2 * done, count, run)) {
      source.Stop();
      return;
    }
    done += count;
  }
  source.position_ = run.position;
}

void AudioMixer::Advance(AudioSourceList& sources, double seconds) {
  for (AudioSource* source = sources.First(); source; source = source->NextLive()) {
    if (!source->playing_) continue;
    const AudioClip& clip = *source->clip_.Get();
    if (!StepPosition(source->position_, seconds * clip.SampleRate(), static_cast<double>(clip.FrameCount()),
                      source->loop))
      source->Stop();
  }
}

}  // namespace tov
