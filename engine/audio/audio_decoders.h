// The file decoders behind AudioClip::Load (internal to engine/audio).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tov::audio_detail {

struct DecodedAudio {
  int channels = 0;  // 1 or 2
  int sampleRate = 0;
  std::vector<float> samples;  // interleaved, in -1..1
};

// Each throws AssetError naming `file` and the problem.
DecodedAudio DecodeWav(const std::vector<unsigned char>& bytes, const std::string& file);
DecodedAudio DecodeVorbis(const std::vector<unsigned char>& bytes, const std::string& file);

}  // namespace tov::audio_detail
