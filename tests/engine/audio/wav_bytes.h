// Tiny WAV files for the audio tests, written byte by byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tov::testing {

inline void PutLe(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A RIFF WAVE file of `format` (1 PCM, 3 float, 0xFFFE extensible with `subFormat`) whose
// data chunk holds `data`, already encoded.
inline std::string WavBytes(std::uint16_t format, int channels, int rate, int bits, const std::string& data,
                            std::uint16_t subFormat = 1) {
  const bool extensible = format == 0xFFFE;
  std::string fmt;
  PutLe(fmt, format, 2);
  PutLe(fmt, static_cast<std::uint64_t>(channels), 2);
  PutLe(fmt, static_cast<std::uint64_t>(rate), 4);
  PutLe(fmt, static_cast<std::uint64_t>(rate * channels * bits / 8), 4);
  PutLe(fmt, static_cast<std::uint64_t>(channels * bits / 8), 2);
  PutLe(fmt, static_cast<std::uint64_t>(bits), 2);
  if (extensible) {
    PutLe(fmt, 22, 2);
    PutLe(fmt, static_cast<std::uint64_t>(bits), 2);
    PutLe(fmt, 3, 4);  // front left and right
    PutLe(fmt, subFormat, 2);
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string body = "WAVE";
  body += "fmt ";
  PutLe(body, fmt.size(), 4);
  body += fmt;
  body += "LIST";  // a chunk the decoder must step over (odd size, padded)
  PutLe(body, 3, 4);
  body += std::string("abc\0", 4);
  body += "data";
  PutLe(body, data.size(), 4);
  body += data;
  std::string out = "RIFF";
  PutLe(out, body.size(), 4);
  return out + body;
}

// 16-bit PCM of `samples` (interleaved, -1..1).
inline std::string Pcm16Wav(int channels, int rate, const std::vector<float>& samples) {
  std::string data;
  for (float s : samples) PutLe(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767.0f)), 2);
  return WavBytes(1, channels, rate, 16, data);
}

inline std::filesystem::path WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace tov::testing
