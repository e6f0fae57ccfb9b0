// Audio clips: decoded sound, held in memory as interleaved float samples in -1..1.
//
// Clips are decoded once from WAV (PCM 8, 16, 24 or 32 bit, or 32/64-bit float) or Ogg
// Vorbis files and then shared: the sources that play a clip hold it by shared_ptr, and
// the mixer reads it without copying.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tov {

struct AssetContext;

class AudioClip {
 public:
  // Decodes `file` (.wav or .ogg, chosen by its content, not its name); the clip is named
  // after the file without its extension. Throws AssetError naming the file when it is
  // missing, unreadable, corrupt or of an unsupported format.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
  // A clip from samples made in code (tests, benchmarks). `samples` is interleaved, its size
  // a multiple of `channels`; channels 1 or 2 and sampleRate > 0 (else std::invalid_argument).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                std::vector<float> samples);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The file name without its extension ("Tovenra_answer").
  const std::string& Name() const { return name_; }
  // Seconds.
  float Length() const { return static_cast<float>(static_cast<double>(frames_) / sampleRate_); }
  // 1 (mono) or 2 (stereo); files with more channels keep their first two.
  int Channels() const { return channels_; }
  // Frames per second.
  int SampleRate() const { return sampleRate_; }
  // Sample frames (one sample per channel each).
  std::size_t FrameCount() const { return frames_; }
  // Interleaved, FrameCount() * Channels() values in -1..1.
  const std::vector<float>& Samples() const { return samples_; }

 private:
  AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

  std::string name_;
  int channels_;
  int sampleRate_;
  std::size_t frames_;
  std::vector<float> samples_;
};

// A scene field naming an audio clip ("Tovenra_answer"), or none. Clips are found by name
// in the asset folders "Audio/SE", then "Audio/BGM" (engine/audio/audio_resources.h).
class AudioClipRef {
 public:
  AudioClipRef() = default;
  // Implicit, so that a clip can be given wherever a clip field is expected.
  AudioClipRef(std::shared_ptr<AudioClip> clip) : clip_(std::move(clip)) {}  // NOLINT(google-explicit-constructor)
  // Throws AssetError when neither folder holds a clip of that name.
  static AudioClipRef FromAssetName(AssetContext& assets, const std::string& assetName);
  std::string AssetName() const { return clip_ ? clip_->Name() : std::string(); }
  const std::shared_ptr<AudioClip>& Shared() const { return clip_; }
  AudioClip* Get() const { return clip_.get(); }
  explicit operator bool() const { return clip_ != nullptr; }

 private:
  std::shared_ptr<AudioClip> clip_;
};

}  // namespace tov
