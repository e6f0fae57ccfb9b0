// Ogg Vorbis decoding as the sound clips load: decoded or refused with an AssetError; what decodes
// is one or two channels of finite samples in -1..1. Then as a streamed clip plays: the length
// its pages claim, and the stream read up to it (or until it breaks off), from the start and
// again after a seek back.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/assets/asset_error.h"
#include "engine/audio/audio_decoders.h"

namespace {

void CheckSamples(const float* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!(samples[i] >= -1.0f && samples[i] <= 1.0f)) std::abort();
}

void Stream(const std::vector<unsigned char>& bytes) {
  const tov::audio_detail::ClipShape shape = tov::audio_detail::ProbeVorbis(bytes, "fuzz.ogg");
  if (shape.channels < 1 || shape.channels > 2) std::abort();
  if (!shape.lengthTrusted) return;
  constexpr std::size_t cWindow = 4096;
  constexpr std::size_t cMostFrames = std::size_t(1) << 18;  // keeps each input quick
  tov::audio_detail::VorbisStream stream(bytes, shape.channels);
  std::vector<float> window(cWindow * 2);
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t read = 0; read < std::min(shape.frames, cMostFrames);) {
      const std::size_t got = stream.Read(window.data(), std::min(cWindow, shape.frames - read));
      if (got == 0) break;
      CheckSamples(window.data(), got * static_cast<std::size_t>(shape.channels));
      read += got;
    }
    if (!stream.Seek(0)) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<unsigned char> bytes(data, data + size);
  try {
    const tov::audio_detail::DecodedAudio audio = tov::audio_detail::DecodeVorbis(bytes, "fuzz.ogg");
    if (audio.channels < 1 || audio.channels > 2 || audio.sampleRate < 1 || audio.samples.size() % audio.channels)
      std::abort();
    CheckSamples(audio.samples.data(), audio.samples.size());
  } catch (const tov::AssetError&) {
  }
  try {
    Stream(bytes);
  } catch (const tov::AssetError&) {
  }
  return 0;
}
