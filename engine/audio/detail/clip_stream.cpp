/*
 * Keeps a sliding window of decoded frames for one source. Fill drops what lies behind the play
 * position, seeks only when the decoder is not already where decoding must go on, and reads until
 * the request is covered. A failure empties the window and forces a seek next time.
 */
#include "engine/audio/detail/clip_stream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/audio/detail/audio_clip.h"

namespace tov {
namespace {

bool IsOgg(const std::vector<unsigned char>& bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

}  // namespace

ClipStream::ClipStream(const AudioClip& clip)
    : clip_(clip),
      length_(clip.FrameCount()),
      channels_(static_cast<std::size_t>(clip.Channels())),
      capacity_(std::min(cWindowFrames, clip.FrameCount())),
      decoder_(IsOgg(clip.Encoded()) ? std::unique_ptr<audio_detail::StreamDecoder>(
                                           new audio_detail::VorbisStream(clip.Encoded(), clip.Channels()))
                                     : audio_detail::StreamWav(clip.Encoded())),
      window_(capacity_ * channels_) {}

bool ClipStream::Fill(std::size_t from, std::size_t count, bool loop) {
  count = std::min(count, capacity_);
  if (!loop) count = std::min(count, length_ - from);
  // The second form is for a window that wraps: with length 1000 and start_ 900, frame 50 lies at
  // offset 150.
  const std::size_t offset = from >= start_ ? from - start_ : from + length_ - start_;
  if (held_ > 0 && offset < held_) {
    // Keep what is still ahead of the play position, at the window's start.
    std::memmove(window_.data(), window_.data() + offset * channels_, (held_ - offset) * channels_ * sizeof(float));
    held_ -= offset;
  } else {
    held_ = 0;
    // With nothing kept, decoding must go on at the requested frame itself; playing straight on
    // past the window needs no seek.
    seekNeeded_ = seekNeeded_ || decoded_ != from;
  }
  start_ = from;
  if (seekNeeded_) {
    if (!decoder_->Seek(from)) return Fail();
    decoded_ = from;
    seekNeeded_ = false;
  }
  while (held_ < count) {
    if (decoded_ == length_) {
      if (!loop) break;
      if (!decoder_->Seek(0)) return Fail();
      decoded_ = 0;
    }
    // Reads as far as the window and the clip allow, not just up to count, so a following Fill may
    // find its frames already held.
    const std::size_t want = std::min(capacity_ - held_, length_ - decoded_);
    const std::size_t got = decoder_->Read(window_.data() + held_ * channels_, want);
    if (got == 0) return Fail();
    held_ += got;
    decoded_ += got;
  }
  return true;
}

bool ClipStream::Fail() {
  const std::string& problem = decoder_->Problem();
  clip_.ReportBrokenStream("the stream breaks off at frame " + std::to_string(decoded_) + " of " +
                           std::to_string(length_) + (problem.empty() ? "" : " (" + problem + ")"));
  held_ = 0;
  seekNeeded_ = true;
  return false;
}

}  // namespace tov
