// AudioSource: a component that plays one audio clip (start, stop, loop, mute, volume, play
// position). When it first plays it joins the live sources of its object's run
// (engine/audio/audio_source_list.h), which the run's audio device (engine/audio/
// audio_device.h) mixes once per frame, advancing its position: by the game clock on the
// silent device, by what it mixed for the output on a real one.
//
// A source is finished when it is not playing and its position is 0: one that never played,
// one that was stopped, and one whose non-looping clip ran to its end. A looping clip wraps
// to its start without a gap. Disabling the source, or its object, stops it.
//
// Scene-file fields: "clip" (a clip name, or null), "volume", "mute", "loop"; dumps also
// show "isPlaying" and "time" (seconds), which scene files may not set.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/audio/detail/audio_clip.h"
#include "engine/scene/component.h"

namespace tov {

class AudioSourceList;
class ClipStream;

class AudioSource : public Component {
 public:
  // Loudness factor; mixed clamped to 0..1, so a fade may overshoot for a frame unheard.
  float volume = 1.0f;
  // Silences the source; it still plays on and its position advances.
  bool mute = false;
  // Wraps at the clip's end instead of stopping.
  bool loop = false;

  AudioSource();
  ~AudioSource() override;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Another clip stops the source and puts its position at 0; the same clip changes nothing.
  // nullptr clears it.
  void SetClip(std::shared_ptr<AudioClip> clip);
  const std::shared_ptr<AudioClip>& Clip() const { return clip_.Shared(); }

  // Plays the clip from its start, also when it was playing or halted midway. Without a
  // clip, or with one that cannot be decoded, nothing plays. A whole clip not yet decoded
  // is decoded here; a streamed one gets its stream (engine/audio/detail/clip_stream.h).
  // The first call joins the source to its object's run, so a source not yet in a list
  // must be on an object.
  void Play();
  // Stops and puts the position back at 0.
  void Stop();
  bool IsPlaying() const { return playing_; }
  // The play position in seconds, 0 up to the clip's length.
  float Time() const;
  // Moves the play position, clamped to the clip (negative or not a number: 0; past the
  // end: its last sample). Without a clip the position stays 0. Does not start or stop.
  void SetTime(float seconds);

  template <class V>
  void fields(V& v) {
    v("clip", clip_);
    v.DumpOnly("isPlaying", playing_);
    v.DumpOnly("time", Time());
    v("volume", volume);
    v("mute", mute);
    v("loop", loop);
  }

  void OnDisable() override { Stop(); }

  // The next source of the list this one is in (AudioSourceList::First() begins it).
  AudioSource* NextLive() const { return nextLive_; }

 private:
  friend class AudioMixer;
  friend class AudioSourceList;

  AudioClipRef clip_;
  bool playing_ = false;
  double position_ = 0.0;  // in the clip's frames, with a fraction between samples
  // Gain changes are ramped across a mixed block so they do not click; a sound just
  // started begins at its gain.
  float appliedGain_ = 0.0f;
  bool fresh_ = true;
  // The streamed clip's decoder and window, made when such a clip first starts.
  std::unique_ptr<ClipStream> stream_;

  // The run's live list, linked through the sources themselves.
  AudioSourceList* list_ = nullptr;
  AudioSource* prevLive_ = nullptr;
  AudioSource* nextLive_ = nullptr;
};

}  // namespace tov
