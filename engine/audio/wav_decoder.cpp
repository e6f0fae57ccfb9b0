// RIFF WAVE: PCM 8-bit unsigned, 16/24/32-bit signed, and 32/64-bit IEEE float, plain or
// in the extensible format. Channels past the second are dropped.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/assets/asset_error.h"
#include "engine/audio/audio_decoders.h"

namespace tov::audio_detail {
namespace {

constexpr std::uint16_t cFormatPcm = 1;
constexpr std::uint16_t cFormatFloat = 3;
constexpr std::uint16_t cFormatExtensible = 0xFFFE;

// Puts the bytes together lowest first, as RIFF stores them, so neither the host's byte order nor
// the alignment of p matters.
std::uint32_t U32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Turns one stored sample into a float from -1 to 1. ReadLayout lets through only the format and
// width pairs handled here, which is why a float that isn't 32 bits wide is read as 64, and the
// default case below means 32-bit PCM.
float SampleAt(const unsigned char* p, std::uint16_t format, int bits) {
  if (format == cFormatFloat) {
    if (bits == 32) {
      std::uint32_t u = U32(p);
      float f;
      std::memcpy(&f, &u, sizeof f);
      // NaN and infinities become silence, and finite values past full scale are clipped.
      return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    std::uint64_t u = std::uint64_t(U32(p)) | std::uint64_t(U32(p + 4)) << 32;
    double d;
    std::memcpy(&d, &u, sizeof d);
    return std::isfinite(d) ? static_cast<float>(std::clamp(d, -1.0, 1.0)) : 0.0f;
  }
  switch (bits) {
    case 8:
      // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
      // about 0.992.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      // The signed cast comes before the division, so 0x8000 reads as -32768 and gives -1, not +1.
      return static_cast<std::int16_t>(U16(p)) / 32768.0f;
    case 24: {
      // Shifted into the top of 32 bits so the sign extends.
      const auto v =
          static_cast<std::int32_t>(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24);
      // The shift left the value 256 times larger, hence the 32-bit divisor: bytes 00 00 40 become
      // 0x40000000, which gives 0.5.
      return static_cast<float>(v / 2147483648.0);
    }
    default:
      return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
  }
}

// Where the samples are and how they are stored, every header field checked.
struct WavLayout {
  std::uint16_t format = 0;
  int fileChannels = 0;
  int bits = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t blockAlign = 0;
  // Points into the caller's bytes, which must outlive the layout and stay unmodified.
  const unsigned char* data = nullptr;
  std::size_t frames = 0;
};

// Walks the chunks first and checks the fields afterwards, so the format and data chunks may come
// in either order. Throws AssetError on the first problem found.
WavLayout ReadLayout(const std::vector<unsigned char>& bytes, const std::string& file) {
  auto fail = [&file](const std::string& problem) -> AssetError {
    return AssetError(file + ": not a readable WAV file: " + problem);
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw fail("no RIFF WAVE header");

  const unsigned char* fmt = nullptr;
  std::uint32_t fmtSize = 0;
  const unsigned char* data = nullptr;
  std::uint32_t dataSize = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + at;
    const std::uint32_t size = U32(chunk + 4);
    // The loop condition guarantees a whole 8-byte chunk header, so this subtraction can't wrap.
    if (size > bytes.size() - at - 8) throw fail("chunk \"" + std::string(chunk, chunk + 4) + "\" runs past the end");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      fmt = chunk + 8;
      fmtSize = size;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = size;
    }
    // A 5-byte chunk advances 8 + 5 + 1 = 14. When the final pad byte is absent, `at` lands past
    // the end and the loop simply stops.
    at += 8 + std::size_t(size) + (size & 1);  // chunks are padded to even sizes
  }
  if (!fmt || fmtSize < 16) throw fail("no format chunk");
  if (!data) throw fail("no data chunk");

  WavLayout layout;
  layout.format = U16(fmt);
  layout.fileChannels = U16(fmt + 2);
  layout.sampleRate = U32(fmt + 4);
  layout.blockAlign = U16(fmt + 12);
  layout.bits = U16(fmt + 14);
  if (layout.format == cFormatExtensible) {
    if (fmtSize < 40) throw fail("extensible format chunk too short");
    layout.format = U16(fmt + 24);  // the first two bytes of the sub-format GUID
  }
  const int bits = layout.bits;
  const bool pcm = layout.format == cFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool floating = layout.format == cFormatFloat && (bits == 32 || bits == 64);
  if (!pcm && !floating)
    throw fail("unsupported sample format " + std::to_string(layout.format) + " with " + std::to_string(bits) +
               " bits");
  if (const std::string problem = StreamProblem(layout.sampleRate, layout.fileChannels); !problem.empty())
    throw fail(problem);
  // Equality means samples are packed without gaps, which the readers rely on to find channel c at
  // c * bytesPerSample. 16-bit stereo needs 4.
  if (layout.blockAlign != layout.fileChannels * (bits / 8)) throw fail("block size does not match the sample format");
  layout.data = data;
  // Rounds down, so an incomplete last frame is dropped: 10 data bytes in blocks of 4 make 2
  // frames.
  layout.frames = dataSize / layout.blockAlign;
  if (layout.frames > cMaxClipSeconds * layout.sampleRate)
    throw fail("longer than the " + std::to_string(cMaxClipSeconds) + " seconds a clip may last");
  return layout;
}

class WavStream final : public StreamDecoder {
 public:
  explicit WavStream(const std::vector<unsigned char>& bytes) : layout_(ReadLayout(bytes, "")) {}

  std::size_t Read(float* interleaved, std::size_t frames) override {
    // The inner min keeps the subtraction from wrapping after a seek past the end; such a read
    // returns 0. With 100 frames and next_ at 90, a request for 32 yields 10.
    const std::size_t count = std::min(frames, layout_.frames - std::min(next_, layout_.frames));
    const int channels = std::min(layout_.fileChannels, 2);
    const int bytesPerSample = layout_.bits / 8;
    for (std::size_t f = 0; f < count; ++f) {
      const unsigned char* frame = layout_.data + (next_ + f) * layout_.blockAlign;
      for (int c = 0; c < channels; ++c)
        interleaved[f * channels + c] = SampleAt(frame + c * bytesPerSample, layout_.format, layout_.bits);
    }
    next_ += count;
    return count;
  }

  // The exact end is a valid position. One beyond it is stored too, but reported as false.
  bool Seek(std::size_t frame) override {
    next_ = frame;
    return frame <= layout_.frames;
  }

 private:
  WavLayout layout_;
  // Counted in frames, not in samples or bytes.
  std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<StreamDecoder> StreamWav(const std::vector<unsigned char>& bytes) {
  return std::make_unique<WavStream>(bytes);
}

ClipShape ProbeWav(const std::vector<unsigned char>& bytes, const std::string& file) {
  const WavLayout layout = ReadLayout(bytes, file);
  return {std::min(layout.fileChannels, 2), static_cast<int>(layout.sampleRate), layout.frames, true};
}

DecodedAudio DecodeWav(const std::vector<unsigned char>& bytes, const std::string& file) {
  const WavLayout layout = ReadLayout(bytes, file);
  const int bytesPerSample = layout.bits / 8;
  DecodedAudio out;
  out.channels = std::min(layout.fileChannels, 2);
  out.sampleRate = static_cast<int>(layout.sampleRate);
  out.samples.resize(layout.frames * out.channels);
  for (std::size_t f = 0; f < layout.frames; ++f) {
    // Stepping by the whole block passes over the dropped channels: with six 16-bit channels it
    // moves 12 bytes and reads the first 4.
    const unsigned char* frame = layout.data + f * layout.blockAlign;
    for (int c = 0; c < out.channels; ++c)
      out.samples[f * out.channels + c] = SampleAt(frame + c * bytesPerSample, layout.format, layout.bits);
  }
  return out;
}

}  // namespace tov::audio_detail
