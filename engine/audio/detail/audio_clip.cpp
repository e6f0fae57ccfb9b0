#include "engine/audio/detail/audio_clip.h"

#include <cstring>
#include <stdexcept>

#include "engine/audio/audio_decoders.h"
#include "engine/io/checked_file.h"
#include "engine/render/asset_error.h"

namespace tov {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(samples.size() / static_cast<std::size_t>(channels)),
      samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<float> samples) {
  if (channels != 1 && channels != 2)
    throw std::invalid_argument("audio clip \"" + name + "\": " + std::to_string(channels) + " channels (1 or 2)");
  if (sampleRate <= 0)
    throw std::invalid_argument("audio clip \"" + name + "\": sample rate " + std::to_string(sampleRate));
  if (samples.size() % static_cast<std::size_t>(channels) != 0)
    throw std::invalid_argument("audio clip \"" + name + "\": a partial sample frame");
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, sampleRate, std::move(samples)));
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

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  const std::string where = file.string();
  std::vector<unsigned char> bytes;
  try {
    const std::string text = ReadCheckedFile(file, FileKind::Clip);
    bytes.assign(text.begin(), text.end());
  } catch (const FileReadError& e) {
    throw AssetError(e.what());
  }

  audio_detail::DecodedAudio decoded;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    decoded = audio_detail::DecodeWav(bytes, where);
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    decoded = audio_detail::DecodeVorbis(bytes, where);
  } else {
    throw AssetError(where + ": neither a WAV nor an Ogg Vorbis file");
  }
  return FromSamples(file.stem().string(), decoded.channels, decoded.sampleRate, std::move(decoded.samples));
}

}  // namespace tov
