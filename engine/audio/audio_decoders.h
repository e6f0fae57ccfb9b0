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

// What a clip may be. Clips are decoded whole into memory, so the length is capped: five
// minutes is ten times the game's longest music, and some 100 MB at the highest rate.
constexpr int cMinSampleRate = 1000;
constexpr int cMaxSampleRate = 96000;
constexpr std::size_t cMaxClipSeconds = 300;

// Why a stream of this rate and these channels cannot be a clip, or "".
std::string StreamProblem(long long sampleRate, long long channels);

// Each throws AssetError naming `file` and the problem.
DecodedAudio DecodeWav(const std::vector<unsigned char>& bytes, const std::string& file);
DecodedAudio DecodeVorbis(const std::vector<unsigned char>& bytes, const std::string& file);

}  // namespace tov::audio_detail
