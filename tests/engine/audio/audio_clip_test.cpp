#include "engine/audio/detail/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/assets/asset_error.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/temp_dir.h"

namespace tov {
namespace {

using testing::PutLe;
using testing::WavBytes;

std::filesystem::path TempFile(const std::string& name) {
  return tov::testing::TestTempDir("tovenra-audio-clip") / name;
}

std::string Bytes(std::initializer_list<int> values, int width) {
  std::string out;
  for (int v : values) PutLe(out, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)), width);
  return out;
}

std::string Float32s(std::initializer_list<float> values) {
  std::string out;
  for (float v : values) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    PutLe(out, u, 4);
  }
  return out;
}

std::string Float64s(std::initializer_list<double> values) {
  std::string out;
  for (double v : values) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    PutLe(out, u, 8);
  }
  return out;
}

struct WavCase {
  const char* name;
  std::string bytes;
  int channels;
  std::vector<float> samples;
};

TEST(AudioClipTest, DecodesEveryWavSampleFormat) {
  const WavCase cases[] = {
      {"pcm8", WavBytes(1, 1, 8000, 8, Bytes({0, 128, 255}, 1)), 1, {-1.0f, 0.0f, 127.0f / 128.0f}},
      {"pcm16_stereo",
       WavBytes(1, 2, 8000, 16, Bytes({-32768, 32767, 0, 16384}, 2)),
       2,
       {-1.0f, 32767.0f / 32768.0f, 0.0f, 0.5f}},
      {"pcm24",
       WavBytes(1, 1, 8000, 24, Bytes({0x800000, 0x7FFFFF, 0x400000, 0xFFFFFF}, 3)),
       1,
       {-1.0f, 8388607.0f / 8388608.0f, 0.5f, -1.0f / 8388608.0f}},
      {"pcm32", WavBytes(1, 1, 8000, 32, Bytes({INT32_MIN, 0x40000000}, 4)), 1, {-1.0f, 0.5f}},
      // Out-of-range and non-finite floats are clamped or silenced, not passed to the mixer.
      {"float32", WavBytes(3, 1, 8000, 32, Float32s({0.25f, -0.75f, 2.0f, NAN})), 1, {0.25f, -0.75f, 1.0f, 0.0f}},
      {"float64", WavBytes(3, 1, 8000, 64, Float64s({0.125, -0.5})), 1, {0.125f, -0.5f}},
      {"extensible_pcm16", WavBytes(0xFFFE, 1, 8000, 16, Bytes({16384}, 2), 1), 1, {0.5f}},
      {"extensible_float", WavBytes(0xFFFE, 1, 8000, 32, Float32s({-0.25f}), 3), 1, {-0.25f}},
      {"quad_keeps_two",
       WavBytes(1, 4, 8000, 16, Bytes({16384, -16384, 1, 2, 8192, -8192, 3, 4}, 2)),
       2,
       {0.5f, -0.5f, 0.25f, -0.25f}},
  };
  for (const WavCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = AudioClip::Load(testing::WriteFile(TempFile(std::string(c.name) + ".wav"), c.bytes));
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->SampleRate(), 8000);
    ASSERT_EQ(clip->Samples().size(), c.samples.size());
    for (std::size_t i = 0; i < c.samples.size(); ++i) EXPECT_FLOAT_EQ(clip->Samples()[i], c.samples[i]) << i;
    EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(c.samples.size() / c.channels) / 8000.0f);
  }
}

// tests/engine/audio/data/tone.ogg: 0.25 s of a 440 Hz sine at half scale, stereo, 8 kHz,
// made by writing that as a 16-bit WAV and running vorbis-tools 1.4.2:
//   oggenc -Q -q 0 --serial 1 --discard-comments -o tone.ogg tone.wav
TEST(AudioClipTest, DecodesOggVorbis) {
  auto clip = AudioClip::Load(std::filesystem::path(__FILE__).parent_path() / "data" / "tone.ogg");
  EXPECT_EQ(clip->Name(), "tone");
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 8000);
  EXPECT_NEAR(clip->Length(), 0.25f, 0.01f);
  double sumSquares = 0.0;
  for (float s : clip->Samples()) sumSquares += double(s) * s;
  const double rms = std::sqrt(sumSquares / static_cast<double>(clip->Samples().size()));
  EXPECT_NEAR(rms, 16000.0 / 32768.0 / std::sqrt(2.0), 0.03);  // a sine, not silence or noise
}

TEST(AudioClipTest, BrokenFilesThrowNamingTheFile) {
  const std::string header = WavBytes(1, 1, 8000, 16, Bytes({1, 2}, 2));
  const std::pair<const char*, std::string> cases[] = {
      {"empty.wav", ""},
      {"text.wav", "hello, not a sound"},
      {"no_format.wav", std::string("RIFF\x0c\0\0\0WAVEdata\0\0\0\0", 20)},
      {"truncated.wav", header.substr(0, header.size() - 3)},
      {"adpcm.wav", WavBytes(2, 1, 8000, 4, "xxxx")},
      {"pcm12.wav", WavBytes(1, 1, 8000, 12, "xxxx")},
      {"no_channels.wav", WavBytes(1, 0, 8000, 16, "xxxx")},
      {"no_rate.wav", WavBytes(1, 1, 0, 16, "xxxx")},
      {"garbage.ogg", "OggS" + std::string(200, '\x5a')},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const auto file = testing::WriteFile(TempFile(name), bytes);
    try {
      AudioClip::Load(file);
      ADD_FAILURE() << "loaded";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(AudioClip::Load(TempFile("missing.wav")), AssetError);
}

// Damaged streams found by fuzzing: a comment whose length runs past its packet (the decoder
// would write as far as it says) and a codebook cut short mid-setup (the decoder's error path
// would keep its memory; the sanitized build checks for leaks) are refused; a last page that
// claims four billion samples for a quarter of a second of sound loads what is there, without
// setting aside memory for the claim; a stream that decodes to NaN loads as finite samples.
TEST(AudioClipTest, DamagedOggStreamsAreHandledSafely) {
  const auto data = std::filesystem::path(__FILE__).parent_path() / "data";
  EXPECT_NEAR(AudioClip::Load(data / "length_claim_past_stream.ogg")->Length(), 0.25f, 0.01f);
  const auto noisy = AudioClip::Load(data / "decodes_to_nan.ogg");
  for (float s : noisy->Samples()) ASSERT_TRUE(s >= -1.0f && s <= 1.0f) << s;
  // A header claiming 2^31 samples a second is refused by name, not passed on as a rate.
  std::ifstream in(data / "tone.ogg", std::ios::binary);
  std::string tone((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t identification = tone.find("\x01vorbis");
  ASSERT_NE(identification, std::string::npos);
  for (int b = 0; b < 4; ++b) tone[identification + 12 + b] = b == 3 ? '\x80' : '\0';
  testing::WriteFile(TempFile("huge_rate.ogg"), tone);
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {data / "comment_past_packet.ogg", "no complete comment header"},
      {data / "damaged_codebook.ogg", "decoder error"},
      {TempFile("huge_rate.ogg"), "a sample rate of 2147483648 Hz"},
  };
  for (const auto& [file, problem] : cases) {
    SCOPED_TRACE(file);
    try {
      AudioClip::Load(file);
      ADD_FAILURE() << "loaded";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
    }
  }
}

TEST(AudioClipTest, FromSamplesRefusesImpossibleShapes) {
  EXPECT_THROW(AudioClip::FromSamples("a", 3, 8000, std::vector<float>(3)), std::invalid_argument);
  EXPECT_THROW(AudioClip::FromSamples("a", 1, 0, std::vector<float>(3)), std::invalid_argument);
  EXPECT_THROW(AudioClip::FromSamples("a", 2, 8000, std::vector<float>(3)), std::invalid_argument);
  auto clip = AudioClip::FromSamples("a", 2, 8000, std::vector<float>(8000));
  EXPECT_EQ(clip->FrameCount(), 4000u);
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
}

}  // namespace
}  // namespace tov
