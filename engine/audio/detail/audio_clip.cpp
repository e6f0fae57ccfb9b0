/*
 * Builds clips from samples or from a file's bytes and decodes the whole ones. Open checks the
 * headers, fixes the length and decides between streamed and whole. Decode later replaces a whole
 * clip's bytes with samples; it is reached through Prepare, which logs a failure, or Load, which
 * throws it. A streamed clip does not pass through Decode and keeps its bytes for the streams that
 * read them.
 */
#include "engine/audio/detail/audio_clip.h"

#include <cstring>
#include <stdexcept>

#include "engine/assets/asset_error.h"
#include "engine/audio/audio_decoders.h"
#include "engine/io/checked_file.h"
#include "engine/log/log.h"

namespace tov {

AudioClip::AudioClip(std::string name, std::string file, int channels, int sampleRate, std::size_t frames)
    : name_(std::move(name)), file_(std::move(file)), channels_(channels), sampleRate_(sampleRate), frames_(frames) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<float> samples) {
  if (channels != 1 && channels != 2)
    throw std::invalid_argument("audio clip \"" + name + "\": " + std::to_string(channels) + " channels (1 or 2)");
  if (sampleRate <= 0)
    throw std::invalid_argument("audio clip \"" + name + "\": sample rate " + std::to_string(sampleRate));
  if (samples.size() % static_cast<std::size_t>(channels) != 0)
    throw std::invalid_argument("audio clip \"" + name + "\": a partial sample frame");
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), "", channels, sampleRate, frames));
  clip->samples_ = std::move(samples);
  clip->decoded_ = true;
  return clip;
}

namespace audio_detail {

std::string StreamProblem(long long sampleRate, long long channels) {
  if (channels < 1) return "a stream without channels";
  if (channels > 255) return std::to_string(channels) + " channels";
  if (sampleRate < cMinSampleRate || sampleRate > cMaxSampleRate)
    return "a sample rate of " + std::to_string(sampleRate) + " Hz (clips are " + std::to_string(cMinSampleRate) +
           " to " + std::to_string(cMaxSampleRate) + " Hz)";
  return "";
}

}  // namespace audio_detail

namespace {

bool StartsWith(const std::vector<unsigned char>& bytes, const char (&magic)[5]) {
  // The length check keeps memcmp inside the buffer of a file shorter than four bytes.
  return bytes.size() >= 4 && std::memcmp(bytes.data(), magic, 4) == 0;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Open(const std::filesystem::path& file, Use use) {
  const std::string where = file.string();
  std::vector<unsigned char> bytes;
  try {
    bytes = ReadCheckedBytes(file, FileKind::Clip);
  } catch (const FileReadError& e) {
    // Rethrown as AssetError so that a read failure reaches callers as the same type as an unknown
    // format.
    throw AssetError(e.what());
  }

  const bool ogg = StartsWith(bytes, "OggS");
  if (!ogg && !StartsWith(bytes, "RIFF")) throw AssetError(where + ": neither a WAV nor an Ogg Vorbis file");
  const audio_detail::ClipShape shape =
      ogg ? audio_detail::ProbeVorbis(bytes, where) : audio_detail::ProbeWav(bytes, where);
  std::shared_ptr<AudioClip> clip(
      new AudioClip(file.stem().string(), where, shape.channels, shape.sampleRate, shape.frames));
  clip->encoded_ = std::move(bytes);
  // This path returns before streamed_ is set, so such a clip is held whole even when opened as
  // music.
  if (!shape.lengthTrusted) {
    // Only decoding tells how long it really is, and then it is held whole (and capped so).
    clip->Decode(true);
    return clip;
  }
  const double seconds = static_cast<double>(shape.frames) / shape.sampleRate;
  // A long WAV effect stays whole: it costs no decoding, and streaming saves only a factor of two.
  clip->streamed_ = use == Use::Music || (ogg && seconds > cStreamAboveSeconds);
  const std::size_t capSeconds = clip->streamed_ ? audio_detail::cMaxStreamedSeconds : audio_detail::cMaxClipSeconds;
  if (shape.frames > capSeconds * static_cast<std::size_t>(shape.sampleRate))
    throw AssetError(where + ": longer than the " + std::to_string(capSeconds) + " seconds a clip may last");
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, Use use) {
  auto clip = Open(file, use);
  // Calls Decode rather than Prepare, which would log the exception and swallow it.
  if (!clip->IsPrepared()) clip->Decode(false);
  return clip;
}

void AudioClip::Decode(bool takeDecodedLength) {
  const bool ogg = encoded_.size() >= 4 && std::memcmp(encoded_.data(), "OggS", 4) == 0;
  audio_detail::DecodedAudio decoded =
      ogg ? audio_detail::DecodeVorbis(encoded_, file_) : audio_detail::DecodeWav(encoded_, file_);
  if (takeDecodedLength) frames_ = decoded.samples.size() / static_cast<std::size_t>(decoded.channels);
  // Holds to the length fixed at opening: a stereo clip opened at 1000 frames that decodes to 990
  // grows from 1980 values to 2000, the added ones zero.
  decoded.samples.resize(frames_ * static_cast<std::size_t>(channels_), 0.0f);
  samples_ = std::move(decoded.samples);
  decoded_ = true;
  encoded_ = {};
}

bool AudioClip::Prepare() {
  if (IsPrepared()) return true;
  if (failed_) return false;
  try {
    Decode(false);
  } catch (const std::exception& e) {
    // Remembered so that later plays return false at once instead of decoding and logging again.
    failed_ = true;
    encoded_ = {};
    Log::Error(std::string("audio: ") + e.what() + "; the clip plays silently");
    return false;
  }
  return true;
}

// The flag sits on the shared clip, so several sources breaking off on it give one line between
// them; it is mutable because streams hold the clip as const.
void AudioClip::ReportBrokenStream(const std::string& problem) const {
  if (streamBreakReported_) return;
  streamBreakReported_ = true;
  Log::Error("audio: " + file_ + ": " + problem + "; the sound stops");
}

}  // namespace tov
