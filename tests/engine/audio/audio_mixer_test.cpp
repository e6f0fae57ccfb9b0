#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_list.h"

namespace tov {
namespace {

constexpr int cOutputRate = 48000;

// Sources without an object, in a list of their own.
class AudioMixerTest : public ::testing::Test {
 protected:
  std::vector<float> Mix(std::size_t frames, int rate = cOutputRate) {
    std::vector<float> out(frames * 2, 123.0f);  // overwritten, never added to
    AudioMixer(rate).Mix(sources, out.data(), frames);
    return out;
  }

  AudioSourceList sources;
};

std::shared_ptr<AudioClip> Ramp(int frames, int rate = cOutputRate) {
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) samples[i] = static_cast<float>(i) / frames;
  return AudioClip::FromSamples("ramp", 1, rate, samples);
}

TEST_F(AudioMixerTest, VolumeIsClampedAndMuteSilencesWhilePlayingOn) {
  struct Case {
    float volume;
    bool mute;
    float gain;
  };
  for (Case c : {Case{1.0f, false, 1.0f}, Case{0.5f, false, 0.5f}, Case{2.0f, false, 1.0f}, Case{-0.5f, false, 0.0f},
                 Case{NAN, false, 0.0f}, Case{1.0f, true, 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << "volume " << c.volume << " mute " << c.mute);
    AudioSource source;
    sources.Add(source);
    source.SetClip(Ramp(100));
    source.volume = c.volume;
    source.mute = c.mute;
    source.Play();
    auto out = Mix(50);
    for (std::size_t i = 0; i < 50; ++i) {
      EXPECT_FLOAT_EQ(out[2 * i], c.gain * i / 100.0f) << i;
      EXPECT_FLOAT_EQ(out[2 * i + 1], out[2 * i]) << i;  // mono on both sides
    }
    EXPECT_EQ(source.Time(), 50.0f / cOutputRate);
  }
}

TEST_F(AudioMixerTest, SourcesAddAndStereoKeepsItsSides) {
  AudioSource mono;
  sources.Add(mono);
  AudioSource stereo;
  sources.Add(stereo);
  mono.SetClip(AudioClip::FromSamples("m", 1, cOutputRate, {0.25f, 0.25f}));
  stereo.SetClip(AudioClip::FromSamples("s", 2, cOutputRate, {0.5f, -0.5f, 0.5f, -0.5f}));
  mono.Play();
  stereo.Play();
  auto out = Mix(1);
  EXPECT_FLOAT_EQ(out[0], 0.75f);
  EXPECT_FLOAT_EQ(out[1], -0.25f);
}

TEST_F(AudioMixerTest, AVolumeChangeIsRampedAcrossTheBlock) {
  AudioSource source;
  sources.Add(source);
  source.SetClip(AudioClip::FromSamples("dc", 1, cOutputRate, std::vector<float>(1000, 1.0f)));
  source.Play();
  Mix(100);
  source.volume = 0.0f;
  auto out = Mix(100);
  EXPECT_NEAR(out[0], 1.0f, 0.02f);
  EXPECT_NEAR(out[198], 0.0f, 0.02f);
  for (std::size_t i = 1; i < 100; ++i) EXPECT_LT(out[2 * i], out[2 * i - 2]) << i;
}

TEST_F(AudioMixerTest, ALoopWrapsWithoutAClickAndAnEndFadesToSilence) {
  // One sine period of 40 samples at 4 kHz, resampled to 48 kHz: every output step is a
  // small move along the sine, also across the wrap.
  std::vector<float> period(40);
  for (std::size_t i = 0; i < period.size(); ++i) period[i] = std::sin(2.0f * std::numbers::pi_v<float> * i / 40.0f);
  AudioSource looped;
  sources.Add(looped);
  looped.SetClip(AudioClip::FromSamples("sine", 1, 4000, period));
  looped.loop = true;
  looped.Play();
  auto out = Mix(2000);  // about 4 loops
  float largestStep = 0.0f;
  for (std::size_t i = 1; i < 2000; ++i) largestStep = std::max(largestStep, std::abs(out[2 * i] - out[2 * i - 2]));
  EXPECT_LT(largestStep, 0.02f);
  EXPECT_TRUE(looped.IsPlaying());

  AudioSource once;
  sources.Add(once);
  once.SetClip(AudioClip::FromSamples("flat", 1, 4000, std::vector<float>(4, 1.0f)));
  looped.Stop();
  once.Play();
  out = Mix(60);  // 4 samples at 4 kHz are 48 output frames
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_EQ(once.Time(), 0.0f);
  EXPECT_LT(out[2 * 47], 0.1f);  // the last sample leans towards silence, not a cliff
  for (std::size_t i = 48; i < 60; ++i) EXPECT_EQ(out[2 * i], 0.0f) << i;
}

// The silent device advances by seconds, a real one by mixed frames: both must agree on
// positions and ends, or scripted play would differ from what is heard.
TEST_F(AudioMixerTest, MixingAndAdvancingAgree) {
  for (bool loop : {false, true}) {
    for (int clipRate : {48000, 44100, 22050}) {
      SCOPED_TRACE(::testing::Message() << "loop " << loop << " rate " << clipRate);
      AudioSource mixed;
      sources.Add(mixed);
      AudioSource advanced;
      sources.Add(advanced);
      mixed.SetClip(Ramp(clipRate / 10, clipRate));  // 0.1 s
      advanced.SetClip(mixed.Clip());
      mixed.loop = advanced.loop = loop;
      mixed.Play();
      for (int block = 0; block < 12; ++block) Mix(512);  // 0.128 s
      const bool mixedPlaying = mixed.IsPlaying();
      const float mixedTime = mixed.Time();
      mixed.Stop();
      advanced.Play();
      AudioMixer::Advance(sources, 12 * 512.0 / cOutputRate);
      EXPECT_EQ(mixedPlaying, loop);
      EXPECT_NEAR(mixedTime, loop ? 0.028f : 0.0f, 1e-5f);
      EXPECT_EQ(advanced.IsPlaying(), mixedPlaying);
      EXPECT_NEAR(advanced.Time(), mixedTime, 1e-5f);
    }
  }
}

}  // namespace
}  // namespace tov
