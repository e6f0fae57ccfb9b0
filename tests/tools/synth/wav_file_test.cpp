// The files the game loads: a canonical 44-byte header for 44.1 kHz 16-bit mono PCM, then
// the samples rounded and clamped to 16 bits.
#include "tools/synth/wav_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tov::synth {
namespace {

// Assembles a little-endian number of at most 4 bytes, lowest byte first, whatever the byte order
// of the machine. The bytes 44 AC 00 00 in hex give 0x44 + 0xAC00 = 44100.
std::uint32_t Read(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) {
    value |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
  }
  return value;
}

std::string Tag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

TEST(SynthWav, HeaderDescribes16BitMonoAt44100) {
  const std::vector<std::uint8_t> bytes = EncodeWav(Signal(10, 0.0f));
  ASSERT_EQ(bytes.size(), 44u + 20u);
  EXPECT_EQ(Tag(bytes, 0), "RIFF");
  // The RIFF size leaves out its own tag and size field, so this file of 64 bytes stores 56.
  EXPECT_EQ(Read(bytes, 4, 4), bytes.size() - 8);
  EXPECT_EQ(Tag(bytes, 8), "WAVE");
  EXPECT_EQ(Tag(bytes, 12), "fmt ");
  EXPECT_EQ(Read(bytes, 16, 4), 16u);
  EXPECT_EQ(Read(bytes, 20, 2), 1u);  // PCM
  EXPECT_EQ(Read(bytes, 22, 2), 1u);  // mono
  EXPECT_EQ(Read(bytes, 24, 4), 44100u);
  // Bytes per second: 44100 samples of 2 bytes each. The next field is the size of one mono frame,
  // also 2 bytes.
  EXPECT_EQ(Read(bytes, 28, 4), 88200u);
  EXPECT_EQ(Read(bytes, 32, 2), 2u);
  EXPECT_EQ(Read(bytes, 34, 2), 16u);
  EXPECT_EQ(Tag(bytes, 36), "data");
  EXPECT_EQ(Read(bytes, 40, 4), 20u);
}

TEST(SynthWav, SamplesAreRoundedAndClampedTo16Bits) {
  struct Case {
    float sample;
    std::int16_t stored;
  };
  // Full scale is 32767 on both sides, so -1 and anything below it store -32767, not -32768.
  // Halves round away from zero here: 0.5 * 32767 = 16383.5 becomes 16384, and -8191.75 becomes
  // -8192.
  const Case cases[] = {{0.0f, 0},       {1.0f, 32767}, {-1.0f, -32767}, {2.5f, 32767},
                        {-7.0f, -32767}, {0.5f, 16384}, {-0.25f, -8192}, {1.0f / 32767.0f, 1}};
  Signal signal;
  for (const Case& c : cases) {
    signal.push_back(c.sample);
  }
  const std::vector<std::uint8_t> bytes = EncodeWav(signal);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Read returns unsigned bits, so the cast restores the sign: -32767 is read as 32769 before
    // it.
    EXPECT_EQ(static_cast<std::int16_t>(Read(bytes, 44 + 2 * i, 2)), cases[i].stored) << "sample " << cases[i].sample;
  }
}

TEST(SynthWav, WritesTheEncodedBytesAndLeavesNothingElse) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tovenra_synth_wav_test";
  // Leftovers of an interrupted run would upset the count of files below, so the folder starts out
  // empty.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "clip.wav";
  const Signal signal{0.1f, -0.2f, 0.3f};
  WriteWav(path, signal);
  WriteWav(path, signal);  // over an existing clip, as every rebuild does
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Equality after two writes also shows that the second replaced the first clip instead of
  // appending to it.
  EXPECT_EQ(written, EncodeWav(signal));
  const auto entries =
      std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
  // Only the clip itself may remain; a temporary file left by the writing would make this 2.
  EXPECT_EQ(entries, 1);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tov::synth
