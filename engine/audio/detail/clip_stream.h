// One source's view of a streamed clip: a window of decoded frames just ahead of its play
// position, which the mixer fills before each run of frames it mixes.
//
// Made when a source starts a streamed clip (the window and the decoder's memory are
// allocated then); filling decodes into that memory and allocates nothing. A looping source
// reads on past the clip's last frame into its first: the decoder starts over at frame 0,
// so the seam is the same as in a whole decode. The clip's length is the one it was opened
// with: a stream that decodes to less before it is damaged (or ends early) stops filling,
// and one that decodes to more is cut there.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/audio_decoders.h"

namespace tov {

class AudioClip;

class ClipStream {
 public:
  static constexpr std::size_t cWindowFrames = 4096;

  // `clip` is streamed and outlives the stream.
  explicit ClipStream(const AudioClip& clip);

  const AudioClip& Clip() const { return clip_; }
  // The frames one Fill can hold: cWindowFrames, or the clip's length when shorter.
  std::size_t Capacity() const { return capacity_; }
  // Makes frames `from` up to `from + count` readable through Frame() (from < the clip's
  // length; `count` at most Capacity()). With `loop` the frames past the last are the
  // clip's first ones again; without it, the count stops at the clip's end. False when the
  // stream cannot be decoded that far: the first time for the clip with one Log::Error line
  // naming its file.
  bool Fill(std::size_t from, std::size_t count, bool loop);
  // Frame `at` of the clip, Channels() values; `at` among those the last Fill made readable.
  const float* Frame(std::size_t at) const {
    const std::size_t offset = at >= start_ ? at - start_ : at + length_ - start_;
    return window_.data() + offset * channels_;
  }

 private:
  bool Fail();

  const AudioClip& clip_;
  std::size_t length_;
  std::size_t channels_;
  std::size_t capacity_;
  std::unique_ptr<audio_detail::StreamDecoder> decoder_;
  std::vector<float> window_;
  std::size_t start_ = 0;    // the clip frame held first in the window
  std::size_t held_ = 0;     // frames held, from start_ on (wrapping at the clip's end)
  std::size_t decoded_ = 0;  // the clip frame the decoder gives next
  bool seekNeeded_ = true;
};

}  // namespace tov
