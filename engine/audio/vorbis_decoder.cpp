// Ogg Vorbis through stb_vorbis, and the program's one copy of it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/assets/asset_error.h"
#include "engine/audio/audio_decoders.h"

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

// Opens `bytes` in `arena`, growing it as the stream needs; nullptr with `error` set when
// it cannot.
stb_vorbis* OpenInArena(const std::vector<unsigned char>& bytes, std::vector<char>& arena, int& error) {
  stb_vorbis* vorbis = nullptr;
  for (std::size_t size = std::max(arena.size(), cFirstArenaBytes); !vorbis && size <= cMaxArenaBytes; size *= 4) {
    if (arena.size() < size) arena.resize(size);
    const stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
    error = 0;
    vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc);
    if (error != VORBIS_outofmem) break;
  }
  return vorbis;
}

// A damaged stream can decode to NaN or infinities; they would poison the whole mix.
void Sanitise(float* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    samples[i] = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
}

// The identification header (the first packet, on the first page): 30 bytes of which the
// channels, the rate and the larger block size matter here.
struct IdHeader {
  long long channels = 0;
  long long sampleRate = 0;
  std::size_t maxFramesPerPacket = 0;
};

bool ReadIdHeader(const std::vector<unsigned char>& bytes, IdHeader& id) {
  if (bytes.size() < 28 || std::memcmp(bytes.data(), "OggS", 4) != 0 || bytes[26] == 0) return false;
  const std::size_t body = 27 + std::size_t(bytes[26]);
  if (bytes[27] < 30 || body + 30 > bytes.size()) return false;
  const unsigned char* p = bytes.data() + body;
  if (p[0] != 1 || std::memcmp(p + 1, "vorbis", 6) != 0) return false;
  id.channels = p[11];
  id.sampleRate = U32(p + 12);
  const int largeBlockBits = p[28] >> 4;
  if (largeBlockBits < 6 || largeBlockBits > 13) return false;
  // A packet completes at most half of the larger block.
  id.maxFramesPerPacket = std::size_t(1) << (largeBlockBits - 1);
  return true;
}

}  // namespace

DecodedAudio DecodeVorbis(const std::vector<unsigned char>& bytes, const std::string& file) {
  if (!CommentHeaderFits(bytes))
    throw AssetError(file + ": not a readable Ogg Vorbis file (no complete comment header)");
  int error = 0;
  std::vector<char> arena;
  std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> vorbis(OpenInArena(bytes, arena, error), &stb_vorbis_close);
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
  Sanitise(out.samples.data(), out.samples.size());
  return out;
}

ClipShape ProbeVorbis(const std::vector<unsigned char>& bytes, const std::string& file) {
  if (!CommentHeaderFits(bytes))
    throw AssetError(file + ": not a readable Ogg Vorbis file (no complete comment header)");
  IdHeader id;
  if (!ReadIdHeader(bytes, id))
    throw AssetError(file + ": not a readable Ogg Vorbis file (no complete identification header)");
  if (const std::string problem = StreamProblem(id.sampleRate, id.channels); !problem.empty())
    throw AssetError(file + ": " + problem);
  ClipShape shape;
  shape.channels = static_cast<int>(std::min<long long>(id.channels, 2));
  shape.sampleRate = static_cast<int>(id.sampleRate);
  shape.lengthTrusted = true;
  // The most sound the packets so far can hold; a granule position past it is a lie.
  std::uint64_t possible = 0;
  for (std::size_t at = 0; at + 27 <= bytes.size();) {
    const unsigned char* page = bytes.data() + at;
    if (std::memcmp(page, "OggS", 4) != 0) break;
    const std::size_t segments = page[26];
    std::size_t end = at + 27 + segments;
    if (end > bytes.size()) break;
    std::uint64_t packetsEnding = 0;
    for (std::size_t s = 0; s < segments; ++s) {
      end += page[27 + s];
      if (page[27 + s] < 255) ++packetsEnding;
    }
    if (end > bytes.size()) break;  // cut short: its packets are never decoded
    possible += packetsEnding * id.maxFramesPerPacket;
    const std::uint64_t granule = std::uint64_t(U32(page + 6)) | std::uint64_t(U32(page + 10)) << 32;
    if (granule != ~std::uint64_t(0)) {  // all ones: no packet ends on this page
      if (granule > possible || granule < shape.frames) shape.lengthTrusted = false;
      if (granule <= possible) shape.frames = static_cast<std::size_t>(granule);
    }
    at = end;
  }
  // No whole page of sound: only the decoder can say what is wrong.
  if (shape.frames == 0) shape.lengthTrusted = false;
  return shape;
}

VorbisStream::VorbisStream(const std::vector<unsigned char>& bytes, int channels)
    : bytes_(bytes), channels_(channels), arena_(cFirstArenaBytes) {}

VorbisStream::~VorbisStream() {
  if (vorbis_) stb_vorbis_close(vorbis_);
}

bool VorbisStream::Opened() {
  if (vorbis_) return true;
  if (!problem_.empty()) return false;
  int error = 0;
  vorbis_ = OpenInArena(bytes_, arena_, error);
  if (!vorbis_) problem_ = "not a readable Ogg Vorbis stream (decoder error " + std::to_string(error) + ")";
  return vorbis_ != nullptr;
}

std::size_t VorbisStream::Read(float* interleaved, std::size_t frames) {
  if (!Opened()) return 0;
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t want = std::min<std::size_t>(frames - done, std::size_t(1) << 16);
    const int got = stb_vorbis_get_samples_float_interleaved(vorbis_, channels_, interleaved + done * channels_,
                                                             static_cast<int>(want * channels_));
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  Sanitise(interleaved, done * channels_);
  return done;
}

bool VorbisStream::Seek(std::size_t frame) {
  if (!Opened()) return false;
  const int reached =
      frame == 0 ? stb_vorbis_seek_start(vorbis_) : stb_vorbis_seek(vorbis_, static_cast<unsigned int>(frame));
  if (!reached) problem_ = "cannot seek to frame " + std::to_string(frame);
  return reached != 0;
}

}  // namespace tov::audio_detail
