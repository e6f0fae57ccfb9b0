// Ogg Vorbis through stb_vorbis, and the program's one copy of it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/audio/audio_decoders.h"
#include "engine/render/asset_error.h"

// Last: the implementation leaves one-letter macros behind.
#include <stb/stb_vorbis.h>
#undef L
#undef C
#undef R

namespace tov::audio_detail {

namespace {

std::uint32_t U32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Whether the comment header (the second packet) holds its vendor string and comments.
// stb_vorbis trusts their lengths and writes as far as they say, so a damaged one is
// refused first. Packets are put together from the pages in file order, as stb_vorbis
// reads them.
bool CommentHeaderFits(const std::vector<unsigned char>& bytes) {
  std::vector<unsigned char> packet;
  int packetIndex = 0;
  for (std::size_t at = 0; at + 27 <= bytes.size();) {
    const unsigned char* page = bytes.data() + at;
    if (std::memcmp(page, "OggS", 4) != 0) return false;
    const std::size_t segments = page[26];
    std::size_t body = at + 27 + segments;
    if (body > bytes.size()) return false;
    for (std::size_t s = 0; s < segments; ++s) {
      const std::size_t length = page[27 + s];
      if (length > bytes.size() - body) return false;
      packet.insert(packet.end(), bytes.begin() + static_cast<std::ptrdiff_t>(body),
                    bytes.begin() + static_cast<std::ptrdiff_t>(body + length));
      body += length;
      if (length == 255) continue;  // the packet goes on in the next segment
      if (packetIndex++ == 1) {
        std::size_t read = 7;  // packet type 3 and "vorbis"
        auto take = [&](std::uint64_t count) {
          if (count > packet.size() - read) return false;
          read += static_cast<std::size_t>(count);
          return true;
        };
        auto takeLength = [&](std::uint32_t& value) {
          if (!take(4)) return false;
          value = U32(packet.data() + read - 4);
          return true;
        };
        std::uint32_t vendor = 0, comments = 0;
        if (packet.size() < read || packet[0] != 3 || std::memcmp(packet.data() + 1, "vorbis", 6) != 0) return false;
        if (!takeLength(vendor) || !take(vendor) || !takeLength(comments)) return false;
        for (std::uint32_t c = 0; c < comments; ++c) {
          std::uint32_t commentLength = 0;
          if (!takeLength(commentLength) || !take(commentLength)) return false;
        }
        return true;
      }
      packet.clear();
    }
    at = body;
  }
  return false;
}

// stb_vorbis allocates everything from an arena of ours: some of its error paths for a
// damaged file do not free what they took, and the arena goes whole whatever path ran. A
// stream that needs more than the first arena is opened again in a larger one.
constexpr std::size_t cFirstArenaBytes = std::size_t(256) << 10;
constexpr std::size_t cMaxArenaBytes = std::size_t(64) << 20;
constexpr std::size_t cMaxHintFrames = std::size_t(1) << 21;  // 44 s at 48 kHz

}  // namespace

DecodedAudio DecodeVorbis(const std::vector<unsigned char>& bytes, const std::string& file) {
  if (!CommentHeaderFits(bytes))
    throw AssetError(file + ": not a readable Ogg Vorbis file (no complete comment header)");
  int error = 0;
  std::vector<char> arena;
  std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> vorbis(nullptr, &stb_vorbis_close);
  for (std::size_t size = cFirstArenaBytes; !vorbis && size <= cMaxArenaBytes; size *= 4) {
    arena.resize(size);
    const stb_vorbis_alloc alloc{arena.data(), static_cast<int>(size)};
    vorbis.reset(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc));
    if (error != VORBIS_outofmem) break;
  }
  if (!vorbis)
    throw AssetError(file + ": not a readable Ogg Vorbis file (decoder error " + std::to_string(error) + ")");
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
  if (const std::string problem = StreamProblem(info.sample_rate, info.channels); !problem.empty())
    throw AssetError(file + ": " + problem);
  const std::size_t maxFrames = cMaxClipSeconds * info.sample_rate;

  DecodedAudio out;
  out.channels = std::min(info.channels, 2);
  out.sampleRate = static_cast<int>(info.sample_rate);
  // The length is a hint (a damaged last page can mislead it, claiming hours for a file of a
  // few bytes): the buffer starts at most cMaxHintFrames long and grows as decoding finds
  // sound, until the stream ends.
  const std::size_t hint = std::min<std::size_t>(stb_vorbis_stream_length_in_samples(vorbis.get()), cMaxHintFrames);
  out.samples.resize((hint + 4096) * out.channels);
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
    // The header's length may lie, so the cap is met while decoding.
    if (frames > maxFrames)
      throw AssetError(file + ": decodes to more than the " + std::to_string(cMaxClipSeconds) +
                       " seconds a clip may last");
  }
  if (frames == 0) throw AssetError(file + ": the Ogg Vorbis stream holds no decodable sound");
  out.samples.resize(frames * out.channels);
  // A damaged stream can decode to NaN or infinities; they would poison the whole mix.
  for (float& s : out.samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  return out;
}

}  // namespace tov::audio_detail
