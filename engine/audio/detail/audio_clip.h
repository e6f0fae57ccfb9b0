// Audio clips: sound from a WAV (PCM 8, 16, 24 or 32 bit, or 32/64-bit float) or Ogg Vorbis
// file, shared by the sources that play it (by shared_ptr).
//
// A clip is held one of two ways. Whole: decoded into memory as interleaved float samples
// in -1..1, which the mixer reads without copying. Streamed (music, or an Ogg Vorbis clip
// longer than cStreamAboveSeconds): its file's bytes, decoded a little ahead of the play position
// by each source that plays it (engine/audio/detail/clip_stream.h), so a long piece costs
// its file's size, not minutes of samples, and nothing is decoded until it is heard. Either way the length is known
// when the clip is opened, so lengths and play positions read the same before and after any decoding.
//
// Open() reads the file and its headers only; a whole clip decodes at its first Prepare()
// (the first Play, or a manager warming its clips after the first frame). Load() is Open()
// then Prepare(), throwing where Prepare() fails.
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
  // Music is streamed; an effect is decoded whole unless it is a long Ogg Vorbis clip.
  enum class Use { Effect, Music };
  static constexpr double cStreamAboveSeconds = 30.0;

  // Reads `file` (.wav or .ogg, chosen by its content, not its name) and checks its headers;
  // the clip is named after the file without its extension. Throws AssetError naming the
  // file when it is missing, unreadable, of an unsupported format, or its headers are
  // damaged or out of range (rate, channels, length).
  static std::shared_ptr<AudioClip> Open(const std::filesystem::path& file, Use use = Use::Effect);
  // Open() and Prepare(); throws AssetError naming the file where the sound cannot be decoded.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, Use use = Use::Effect);
  // A clip from samples made in code (tests, benchmarks). `samples` is interleaved, its size
  // a multiple of `channels`; channels 1 or 2 and sampleRate > 0 (else std::invalid_argument).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                std::vector<float> samples);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The file name without its extension ("Tovenra_answer").
  const std::string& Name() const { return name_; }
  // Where the clip was read from ("" for one made in code), for messages.
  const std::string& File() const { return file_; }
  // Seconds.
  float Length() const { return static_cast<float>(static_cast<double>(frames_) / sampleRate_); }
  // 1 (mono) or 2 (stereo); files with more channels keep their first two.
  int Channels() const { return channels_; }
  // Frames per second.
  int SampleRate() const { return sampleRate_; }
  // Sample frames (one sample per channel each).
  std::size_t FrameCount() const { return frames_; }

  bool IsStreamed() const { return streamed_; }
  // Makes the clip ready to play: decodes a whole clip not yet decoded (a decoded sound
  // shorter than the headers said is padded with silence, a longer one cut, so the length
  // stays as opened). False when the sound cannot be decoded: logged once, naming the file,
  // and the clip stays silent.
  bool Prepare();
  // Whether Prepare() has nothing left to do.
  bool IsPrepared() const { return streamed_ || decoded_; }
  // A whole clip's samples, once prepared: interleaved, FrameCount() * Channels() values.
  const std::vector<float>& Samples() const { return samples_; }
  // A streamed clip's file.
  const std::vector<unsigned char>& Encoded() const { return encoded_; }
  // For a source whose stream of this clip broke off: one Log::Error line naming the file
  // and `problem`, the first time only (a looping source would report every loop).
  void ReportBrokenStream(const std::string& problem) const;

 private:
  AudioClip(std::string name, std::string file, int channels, int sampleRate, std::size_t frames);
  // Throws AssetError; `takeDecodedLength` where the headers' length was not to be trusted.
  void Decode(bool takeDecodedLength);

  std::string name_;
  std::string file_;
  int channels_;
  int sampleRate_;
  std::size_t frames_;
  bool streamed_ = false;
  bool decoded_ = false;
  bool failed_ = false;
  mutable bool streamBreakReported_ = false;
  std::vector<float> samples_;
  // The file's bytes: kept for a streamed clip, and for a whole one until it is decoded.
  std::vector<unsigned char> encoded_;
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
