// Streamed clips through the real loader and mixer, against the same files decoded whole.
#include "engine/audio/detail/clip_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_list.h"
#include "engine/log/log.h"
#include "engine/render/render_assets.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/temp_dir.h"

namespace tov {
namespace {

// tests/engine/audio/data/sweep.ogg: 1.5 s (12,000 frames) of stereo at 8 kHz, a rising tone
// left and a falling one right, at half scale, in three pages of sound ending at frames
// 4,352, 9,728 and 12,000 (libvorbisenc at quality 0, pages filled to 600 bytes, serial 1).
constexpr std::size_t cSweepFrames = 12000;
constexpr std::size_t cFirstPageFrames = 4352;
constexpr std::size_t cSecondPageFrames = 9728;
constexpr std::size_t cSecondPageAt = 3486;  // byte offsets of the second and third pages of sound
constexpr std::size_t cThirdPageAt = 4157;

const std::filesystem::path cData = std::filesystem::path(__FILE__).parent_path() / "data";

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ClipStreamTest : public ::testing::Test {
 protected:
  ClipStreamTest() {
    Log::SetCapture(true);
    Log::Clear();
    std::filesystem::remove_all(root);
  }
  ~ClipStreamTest() override { std::filesystem::remove_all(root); }

  // `bytes` as the music clip "tune", opened as the sound manager opens its music.
  std::shared_ptr<AudioClip> Music(const std::string& bytes, const char* extension = ".ogg") {
    std::filesystem::remove_all(root / "Audio/BGM");
    testing::WriteFile(root / "Audio/BGM" / (std::string("tune") + extension), bytes);
    auto clips = OpenAllClips(assets, "Audio/BGM", AudioClip::Use::Music);
    return clips.empty() ? nullptr : clips[0];
  }

  const std::filesystem::path root = testing::TestTempDir("tovenra-clip-stream");
  RenderAssets render;
  AudioClipCache clipCache;
  AssetContext assets{root, render, clipCache};
};

// What one source playing `clip` sounds like, mixed in blocks as the OpenAL device does,
// from `seconds` into the clip.
std::vector<float> Play(const std::shared_ptr<AudioClip>& clip, std::size_t frames, bool loop, int rate,
                        bool* stillPlaying = nullptr, float seconds = 0.0f) {
  AudioSourceList sources;
  AudioSource source;
  sources.Add(source);
  source.SetClip(clip);
  source.loop = loop;
  source.Play();
  source.SetTime(seconds);
  AudioMixer mixer(rate);
  std::vector<float> out(frames * 2);
  constexpr std::size_t cBlock = 512;
  for (std::size_t at = 0; at < frames; at += cBlock)
    mixer.Mix(sources, out.data() + 2 * at, std::min(cBlock, frames - at));
  if (stillPlaying) *stillPlaying = source.IsPlaying();
  return out;
}

std::size_t FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
  const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(x - a.begin()) / 2;
}

TEST_F(ClipStreamTest, StreamedMusicSoundsExactlyAsTheWholeDecodeThroughItsEndAndItsLoopSeam) {
  // A WAV as long as the window and a bit: each run of the mix reads across a refill.
  std::vector<float> ramp(2 * (ClipStream::cWindowFrames + 300));
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i % 2000) / 2000.0f - 0.5f;
  testing::WriteFile(root / "ramp.wav", testing::Pcm16Wav(2, 8000, ramp));
  struct Case {
    std::filesystem::path file;
    int outputRate;
    bool loop;
  };
  for (const Case& c : {Case{cData / "sweep.ogg", 8000, false}, Case{cData / "sweep.ogg", 8000, true},
                        Case{cData / "sweep.ogg", 44100, true}, Case{cData / "tone.ogg", 8000, true},
                        Case{cData / "tone.ogg", 48000, false}, Case{root / "ramp.wav", 8000, true},
                        Case{root / "ramp.wav", 22050, false}}) {
    SCOPED_TRACE(::testing::Message() << c.file << " at " << c.outputRate << (c.loop ? " looping" : ""));
    const auto whole = AudioClip::Load(c.file);
    const auto streamed = Music(Bytes(c.file), c.file.extension().string().c_str());
    ASSERT_TRUE(streamed);
    ASSERT_FALSE(whole->IsStreamed());
    ASSERT_TRUE(streamed->IsStreamed());
    EXPECT_EQ(streamed->FrameCount(), whole->FrameCount());  // counted from the pages, not decoded
    // Past the end, or two and a half times round a loop.
    const std::size_t frames = whole->FrameCount() * static_cast<std::size_t>(c.outputRate) /
                               static_cast<std::size_t>(whole->SampleRate()) * 5 / 2;
    bool wholePlaying = false;
    bool streamedPlaying = false;
    const auto expected = Play(whole, frames, c.loop, c.outputRate, &wholePlaying);
    const auto heard = Play(streamed, frames, c.loop, c.outputRate, &streamedPlaying);
    EXPECT_EQ(FirstDifference(expected, heard), frames);
    EXPECT_EQ(streamedPlaying, wholePlaying);
    EXPECT_EQ(streamedPlaying, c.loop);
  }
  EXPECT_EQ(AudioClip::Load(cData / "sweep.ogg")->FrameCount(), cSweepFrames);
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(ClipStreamTest, APositionSetMidwaySoundsAsTheWholeDecodeThere) {
  const auto whole = AudioClip::Load(cData / "sweep.ogg");
  const auto streamed = Music(Bytes(cData / "sweep.ogg"));
  for (const float seconds : {0.6f, 1.2f, 1.49f, 0.0f}) {
    SCOPED_TRACE(seconds);
    const auto expected = Play(whole, cSweepFrames, true, 8000, nullptr, seconds);
    const auto heard = Play(streamed, cSweepFrames, true, 8000, nullptr, seconds);
    float worst = 0.0f;
    for (std::size_t i = 0; i < expected.size(); ++i) worst = std::max(worst, std::abs(expected[i] - heard[i]));
    EXPECT_LT(worst, 1e-4f);
  }
}

TEST_F(ClipStreamTest, DamagedStreamsEndTheirSoundWithOneErrorAndNeverReadPastTheFile) {
  const std::string sweep = Bytes(cData / "sweep.ogg");
  const auto intact = Play(AudioClip::Load(cData / "sweep.ogg"), cSweepFrames, false, 8000);

  // Cut inside the last page: what the whole pages hold plays, and ends as a clip ends.
  const auto cut = Music(sweep.substr(0, cThirdPageAt + 100));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->FrameCount(), cSecondPageFrames);
  bool playing = true;
  auto heard = Play(cut, cSweepFrames, false, 8000, &playing);
  EXPECT_FALSE(playing);
  EXPECT_GE(FirstDifference(intact, heard), cSecondPageFrames - 1024);
  EXPECT_TRUE(Log::Lines().empty());

  // Pages whose sound is garbage: the sound plays up to the damage, then the source stops
  // with one error naming the file, also when it loops and is started again.
  std::string damaged = sweep;
  const std::size_t body = cSecondPageAt + 27 + static_cast<unsigned char>(sweep[cSecondPageAt + 26]);
  std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(body), damaged.begin() + cThirdPageAt, '\xff');
  const auto broken = Music(damaged);
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->FrameCount(), cSweepFrames);
  heard = Play(broken, 3 * cSweepFrames, true, 8000, &playing);
  EXPECT_FALSE(playing);
  EXPECT_GE(FirstDifference(intact, heard), cFirstPageFrames - 1024);
  heard = Play(broken, cSweepFrames, true, 8000, &playing);
  EXPECT_FALSE(playing);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].find((root / "Audio/BGM/tune.ogg").string()), std::string::npos) << Log::Lines()[0];
  EXPECT_NE(Log::Lines()[0].find("the sound stops"), std::string::npos) << Log::Lines()[0];
}

TEST_F(ClipStreamTest, AStreamWhosePagesClaimMoreThanTheyHoldIsDecodedWholeToLearnItsLength) {
  const auto clip = Music(Bytes(cData / "length_claim_past_stream.ogg"));
  ASSERT_TRUE(clip);
  EXPECT_FALSE(clip->IsStreamed());
  EXPECT_NEAR(clip->Length(), 0.25f, 0.01f);
}

}  // namespace
}  // namespace tov
