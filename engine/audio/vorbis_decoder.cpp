// Ogg Vorbis through stb_vorbis, and the program's one copy of it.
#include <algorithm>
#include <memory>

#include "engine/audio/audio_decoders.h"
#include "engine/render/asset_error.h"

// Last: the implementation leaves one-letter macros behind.
#include <stb/stb_vorbis.h>
#undef L
#undef C
#undef R

namespace tov::audio_detail {

DecodedAudio DecodeVorbis(const std::vector<unsigned char>& bytes, const std::string& file) {
  int error = 0;
  std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> vorbis(
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr), &stb_vorbis_close);
  if (!vorbis)
    throw AssetError(file + ": not a readable Ogg Vorbis file (decoder error " + std::to_string(error) + ")");
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
  if (info.channels < 1 || info.sample_rate < 1) throw AssetError(file + ": an Ogg Vorbis stream without sound");

  DecodedAudio out;
  out.channels = std::min(info.channels, 2);
  out.sampleRate = static_cast<int>(info.sample_rate);
  // The length is a hint (a damaged last page can mislead it): decoding runs until the
  // stream ends, growing the buffer if needed.
  const unsigned hint = stb_vorbis_stream_length_in_samples(vorbis.get());
  out.samples.resize((std::size_t(hint) + 4096) * out.channels);
  std::size_t frames = 0;
  for (;;) {
    if (out.samples.size() - frames * out.channels < std::size_t(4096) * out.channels)
      out.samples.resize(out.samples.size() * 2);
    const std::size_t room = out.samples.size() - frames * out.channels;
    const int got =
        stb_vorbis_get_samples_float_interleaved(vorbis.get(), out.channels, out.samples.data() + frames * out.channels,
                                                 static_cast<int>(std::min<std::size_t>(room, 1 << 20)));
    if (got <= 0) break;
    frames += static_cast<std::size_t>(got);
  }
  if (frames == 0) throw AssetError(file + ": the Ogg Vorbis stream holds no decodable sound");
  out.samples.resize(frames * out.channels);
  for (float& s : out.samples) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

}  // namespace tov::audio_detail
