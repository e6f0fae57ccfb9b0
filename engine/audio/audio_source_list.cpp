/*
 * Links sources into a doubly linked list through their own pointers, so adding and removing take
 * constant time and the list owns no source.
 */
#include "engine/audio/audio_source_list.h"

#include <cassert>

#include "engine/audio/audio_source.h"

namespace tov {

// Each Remove moves first_ on, which ends the loop, and clears the source's list_, so its
// destructor later does not reach for a destroyed list.
AudioSourceList::~AudioSourceList() {
  while (first_) Remove(*first_);
}

void AudioSourceList::Add(AudioSource& source) {
  if (source.list_ == this) return;
  assert(!source.list_ && "AudioSourceList::Add: the source already belongs to another run's list");
  source.list_ = this;
  source.prevLive_ = nullptr;
  source.nextLive_ = first_;
  if (first_) first_->prevLive_ = &source;
  first_ = &source;
}

void AudioSourceList::Remove(AudioSource& source) {
  if (source.list_ != this) return;
  if (source.prevLive_) {
    source.prevLive_->nextLive_ = source.nextLive_;
  } else {
    first_ = source.nextLive_;
  }
  if (source.nextLive_) source.nextLive_->prevLive_ = source.prevLive_;
  source.list_ = nullptr;
  source.prevLive_ = nullptr;
  source.nextLive_ = nullptr;
}

bool AudioSourceList::Contains(const AudioSource& source) const { return source.list_ == this; }

}  // namespace tov
