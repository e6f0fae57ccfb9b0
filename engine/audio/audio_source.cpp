/*
 * Keeps a source's play state in step with its clip: Play joins the run's list, resets the
 * position and readies the clip, and the mixer then moves the position on.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_source_list.h"
#include "engine/audio/detail/clip_stream.h"
#include "engine/scene/game_object.h"

namespace tov {

// Out of line, where ClipStream is complete.
AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
  if (list_) list_->Remove(*this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_.Shared()) return;
  Stop();
  // The stream refers to the old clip without owning it, so it goes before the pointer that may be
  // the clip's last owner.
  stream_.reset();
  clip_ = AudioClipRef(std::move(clip));
}

void AudioSource::Play() {
  if (!list_) GetGameObject().GetAudioSources().Add(*this);
  position_ = 0.0;
  fresh_ = true;
  AudioClip* clip = clip_.Get();
  playing_ = clip && clip->Prepare() && clip->FrameCount() > 0;
  if (playing_ && clip->IsStreamed() && !stream_) stream_ = std::make_unique<ClipStream>(*clip);
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0.0;
}

float AudioSource::Time() const { return clip_ ? static_cast<float>(position_ / clip_.Get()->SampleRate()) : 0.0f; }

void AudioSource::SetTime(float seconds) {
  if (!clip_) return;
  const AudioClip& clip = *clip_.Get();
  const double frame = std::isnan(seconds) ? 0.0 : static_cast<double>(seconds) * clip.SampleRate();
  const double last = clip.FrameCount() > 0 ? static_cast<double>(clip.FrameCount() - 1) : 0.0;
  // At 48000 Hz and 48000 frames, SetTime(2) asks for frame 96000 and gets 47999.
  position_ = frame < 0.0 ? 0.0 : (frame > last ? last : frame);
}

}  // namespace tov
