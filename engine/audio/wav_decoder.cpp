// RIFF WAVE: PCM 8-bit unsigned, 16/24/32-bit signed, and 32/64-bit IEEE float, plain or
// in the extensible format. Channels past the second are dropped.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/audio/audio_decoders.h"
#include "engine/render/asset_error.h"

namespace tov::audio_detail {
namespace {

constexpr std::uint16_t cFormatPcm = 1;
constexpr std::uint16_t cFormatFloat = 3;
constexpr std::uint16_t cFormatExtensible = 0xFFFE;

std::uint32_t U32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

float SampleAt(const unsigned char* p, std::uint16_t format, int bits) {
  if (format == cFormatFloat) {
    if (bits == 32) {
      std::uint32_t u = U32(p);
      float f;
      std::memcpy(&f, &u, sizeof f);
      return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    std::uint64_t u = std::uint64_t(U32(p)) | std::uint64_t(U32(p + 4)) << 32;
    double d;
    std::memcpy(&d, &u, sizeof d);
    return std::isfinite(d) ? static_cast<float>(std::clamp(d, -1.0, 1.0)) : 0.0f;
  }
  switch (bits) {
    case 8:
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(U16(p)) / 32768.0f;
    case 24: {
      // Shifted into the top of 32 bits so the sign extends.
      const auto v =
          static_cast<std::int32_t>(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24);
      return static_cast<float>(v / 2147483648.0);
    }
    default:
      return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
  }
}

}  // namespace

DecodedAudio DecodeWav(const std::vector<unsigned char>& bytes, const std::string& file) {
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
    if (size > bytes.size() - at - 8) throw fail("chunk \"" + std::string(chunk, chunk + 4) + "\" runs past the end");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      fmt = chunk + 8;
      fmtSize = size;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = size;
    }
    at += 8 + std::size_t(size) + (size & 1);  // chunks are padded to even sizes
  }
  if (!fmt || fmtSize < 16) throw fail("no format chunk");
  if (!data) throw fail("no data chunk");

  std::uint16_t format = U16(fmt);
  const int channels = U16(fmt + 2);
  const auto sampleRate = U32(fmt + 4);
  const std::uint16_t blockAlign = U16(fmt + 12);
  const int bits = U16(fmt + 14);
  if (format == cFormatExtensible) {
    if (fmtSize < 40) throw fail("extensible format chunk too short");
    format = U16(fmt + 24);  // the first two bytes of the sub-format GUID
  }
  const bool pcm = format == cFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool floating = format == cFormatFloat && (bits == 32 || bits == 64);
  if (!pcm && !floating)
    throw fail("unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits");
  if (const std::string problem = StreamProblem(sampleRate, channels); !problem.empty()) throw fail(problem);
  const int bytesPerSample = bits / 8;
  if (blockAlign != channels * bytesPerSample) throw fail("block size does not match the sample format");

  DecodedAudio out;
  out.channels = std::min(channels, 2);
  out.sampleRate = static_cast<int>(sampleRate);
  const std::size_t frames = dataSize / blockAlign;
  if (frames > cMaxClipSeconds * sampleRate)
    throw fail("longer than the " + std::to_string(cMaxClipSeconds) + " seconds a clip may last");
  out.samples.resize(frames * out.channels);
  for (std::size_t f = 0; f < frames; ++f) {
    const unsigned char* frame = data + f * blockAlign;
    for (int c = 0; c < out.channels; ++c)
      out.samples[f * out.channels + c] = SampleAt(frame + c * bytesPerSample, format, bits);
  }
  return out;
}

}  // namespace tov::audio_detail
