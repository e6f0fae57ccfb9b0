// The seven clips the game plays: where they go, how long they last, how loud they are,
// that one-shots start and end in silence, that the music loops without a seam, and that
// every build renders the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>

#include "tools/synth/catalogue.h"
#include "tools/synth/mastering.h"
#include "tools/synth/wav_file.h"

namespace tov::synth {
namespace {

// Rendering takes a few seconds, so each test process renders the catalogue once.
const std::map<std::string, Signal>& Rendered() {
  static const std::map<std::string, Signal> rendered = [] {
    std::map<std::string, Signal> clips;
    for (const ClipRecipe& recipe : Clips()) {
      clips.emplace(std::string(recipe.name), Render(recipe));
    }
    return clips;
  }();
  return rendered;
}

double Seconds(const Signal& signal) { return static_cast<double>(signal.size()) / cSampleRate; }

struct Expected {
  const char* name;
  const char* folder;
  bool loops;
  double minSeconds;
  double maxSeconds;
};

constexpr Expected cExpected[] = {
    {"Tovenra_answer", "SE", false, 0.9, 1.5},  {"Tovenra_Howanmp3", "SE", false, 0.4, 0.6},
    {"Tovenra_Powaowa", "SE", false, 0.9, 1.3}, {"Tovenra_Chari", "SE", false, 0.4, 0.6},
    {"Tovenra_change", "SE", false, 0.35, 0.5}, {"tovenrabgm", "BGM", true, 20.0, 40.0},
    {"Tovenra_wait", "BGM", true, 20.0, 40.0},
};

TEST(SynthClips, EveryClipTheGamePlaysIsInItsFolderWithItsLength) {
  ASSERT_EQ(Clips().size(), std::size(cExpected));
  for (const Expected& expected : cExpected) {
    SCOPED_TRACE(expected.name);
    const auto recipe =
        std::find_if(Clips().begin(), Clips().end(), [&](const ClipRecipe& r) { return r.name == expected.name; });
    ASSERT_NE(recipe, Clips().end());
    EXPECT_EQ(recipe->folder, expected.folder);
    EXPECT_EQ(recipe->loops, expected.loops);
    const double seconds = Seconds(Rendered().at(expected.name));
    EXPECT_GE(seconds, expected.minSeconds);
    EXPECT_LE(seconds, expected.maxSeconds);
  }
}

TEST(SynthClips, ShareOneLoudnessBelowFullScaleWithoutDcOffset) {
  for (const ClipRecipe& recipe : Clips()) {
    SCOPED_TRACE(std::string(recipe.name));
    const Signal& signal = Rendered().at(std::string(recipe.name));
    EXPECT_NEAR(GatedRmsDb(signal), cLoudnessDb + recipe.loudnessOffsetDb, 0.1);
    EXPECT_LE(PeakDb(signal), cCeilingDb + 1e-6);
    const double mean = std::accumulate(signal.begin(), signal.end(), 0.0) / static_cast<double>(signal.size());
    EXPECT_LT(std::abs(mean), 1e-4);
  }
}

TEST(SynthClips, SoundEffectsStartAndEndInSilence) {
  for (const ClipRecipe& recipe : Clips()) {
    if (recipe.loops) {
      continue;
    }
    SCOPED_TRACE(std::string(recipe.name));
    const Signal& signal = Rendered().at(std::string(recipe.name));
    EXPECT_EQ(signal.front(), 0.0f);
    EXPECT_EQ(signal.back(), 0.0f);
    // The fades ease in and out: the edges stay far below the clip's peak.
    const auto loudestIn = [&](std::size_t from, std::size_t to) {
      float peak = 0.0f;
      for (std::size_t n = from; n < to; ++n) {
        peak = std::max(peak, std::abs(signal[n]));
      }
      return peak;
    };
    const float peak = loudestIn(0, signal.size());
    EXPECT_LT(loudestIn(0, 22), 0.1f * peak) << "first half millisecond";
    EXPECT_LT(loudestIn(signal.size() - 220, signal.size()), 0.1f * peak) << "last 5 ms";
  }
}

// How far a sample is from the straight line through the two before it: large where the
// signal jumps or kinks, small where it flows.
float Kink(const Signal& s, std::size_t n) {
  const std::size_t size = s.size();
  const float a = s[(n + size - 2) % size];
  const float b = s[(n + size - 1) % size];
  return std::abs(s[n % size] - (2.0f * b - a));
}

TEST(SynthClips, MusicLoopsFlowAcrossTheSeam) {
  for (const ClipRecipe& recipe : Clips()) {
    if (!recipe.loops) {
      continue;
    }
    SCOPED_TRACE(std::string(recipe.name));
    const Signal& signal = Rendered().at(std::string(recipe.name));
    // Against the same measure a few milliseconds either side of the seam, inside the clip.
    constexpr std::size_t cNear = 256;
    float jumpNear = 0.0f;
    float kinkNear = 0.0f;
    for (std::size_t i = 2; i < cNear; ++i) {
      for (std::size_t n : {i, signal.size() - i}) {
        jumpNear = std::max(jumpNear, std::abs(signal[n] - signal[n - 1]));
        kinkNear = std::max(kinkNear, Kink(signal, n));
      }
    }
    EXPECT_LE(std::abs(signal.front() - signal.back()), jumpNear);
    for (std::size_t n : {std::size_t{0}, std::size_t{1}}) {
      EXPECT_LE(Kink(signal, n), kinkNear) << "sample " << n << " of the loop";
    }
  }
}

TEST(SynthClips, EveryRenderIsTheSameBytes) {
  for (const ClipRecipe& recipe : Clips()) {
    SCOPED_TRACE(std::string(recipe.name));
    EXPECT_EQ(EncodeWav(Render(recipe)), EncodeWav(Rendered().at(std::string(recipe.name))));
  }
}

}  // namespace
}  // namespace tov::synth
