// A run's live audio sources: what its audio device mixes and advances each frame. The
// runtime owns one; a source joins its object's run's list when it first plays (a source
// made without an object, as in tests and benchmarks, is added by hand) and leaves it when
// it is destroyed. The list is linked through the sources themselves, so joining, playing
// and mixing never allocate.
#pragma once

namespace tov {

class AudioSource;

class AudioSourceList {
 public:
  AudioSourceList() = default;
  // Sources still in the list leave it: nothing mixes them any more.
  ~AudioSourceList();
  AudioSourceList(const AudioSourceList&) = delete;
  AudioSourceList& operator=(const AudioSourceList&) = delete;

  // Puts `source` first; one already in this list stays where it is. A source belongs to
  // one list at most (asserted).
  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  bool Contains(const AudioSource& source) const;

  // The sources, last added first; walk on with AudioSource::NextLive().
  AudioSource* First() const { return first_; }

 private:
  AudioSource* first_ = nullptr;
};

}  // namespace tov
