/*
 * Turns a Signal into the bytes of a WAV file in memory and hands them to WriteFileAtomically. The
 * header fields have a fixed order and are written one after another, so the sequence of calls in
 * EncodeWav is the file layout.
 */
#include "tools/synth/wav_file.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "tools/synth/file_output.h"

namespace tov::synth {
namespace {

void Put(std::vector<std::uint8_t>& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

// Lowest byte first: 44100 in four bytes is 44 AC 00 00 in hex. bytes may be at most 4, the width
// of value.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Signal& signal) {
  constexpr std::uint32_t cChannels = 1;
  constexpr std::uint32_t cBytesPerSample = 2;
  const auto dataBytes = static_cast<std::uint32_t>(signal.size() * cBytesPerSample);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  Put(out, "RIFF");
  // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
  PutLittleEndian(out, 36 + dataBytes, 4);
  Put(out, "WAVE");
  Put(out, "fmt ");
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, 1, 2);  // integer PCM
  PutLittleEndian(out, cChannels, 2);
  PutLittleEndian(out, cSampleRate, 4);
  PutLittleEndian(out, cSampleRate * cChannels * cBytesPerSample, 4);
  PutLittleEndian(out, cChannels * cBytesPerSample, 2);
  PutLittleEndian(out, 8 * cBytesPerSample, 2);
  Put(out, "data");
  PutLittleEndian(out, dataBytes, 4);
  for (float sample : signal) {
    // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767.
    const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    PutLittleEndian(out, static_cast<std::uint16_t>(value), 2);
  }
  return out;
}

void WriteWav(const std::filesystem::path& path, const Signal& signal) { WriteFileAtomically(path, EncodeWav(signal)); }

}  // namespace tov::synth
