// WAV decoding as the sound clips load: decoded or refused with an AssetError; what decodes
// is one or two channels of finite samples in -1..1.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/assets/asset_error.h"
#include "engine/audio/audio_decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const tov::audio_detail::DecodedAudio audio =
        tov::audio_detail::DecodeWav(std::vector<unsigned char>(data, data + size), "fuzz.wav");
    if (audio.channels < 1 || audio.channels > 2 || audio.sampleRate < 1 || audio.samples.size() % audio.channels)
      std::abort();
    for (float s : audio.samples)
      if (!(s >= -1.0f && s <= 1.0f)) std::abort();
  } catch (const tov::AssetError&) {
  }
  return 0;
}
