// How a loop is mixed: what rings past the end of a looping canvas, and the reverb of a
// loop, come round to its start exactly as if the loop had been playing forever; a one-shot
// keeps its edges.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/synth/canvas.h"
#include "tools/synth/reverb.h"

namespace tov::synth {
namespace {

TEST(SynthCanvas, LoopsWrapAndOneShotsCut) {
  struct Case {
    bool loops;
    std::int64_t start;
    Signal expected;
  };
  const Signal voice{1.0f, 2.0f, 3.0f};
  const Case cases[] = {
      {true, 3, {3.0f, 0.0f, 0.0f, 1.0f, 2.0f}},  {false, 3, {0.0f, 0.0f, 0.0f, 1.0f, 2.0f}},
      {true, -1, {2.0f, 3.0f, 0.0f, 0.0f, 1.0f}}, {false, -1, {2.0f, 3.0f, 0.0f, 0.0f, 0.0f}},
      {true, 12, {0.0f, 0.0f, 1.0f, 2.0f, 3.0f}}, {false, 12, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    Canvas canvas(5, c.loops);
    canvas.Mix(voice, c.start, 1.0f);
    EXPECT_EQ(canvas.Samples(), c.expected) << "loops " << c.loops << " start " << c.start;
  }
  Canvas layered(3, false);
  layered.Mix(voice, 0, 0.5f);
  layered.Mix(voice, 0, 0.5f);
  EXPECT_EQ(layered.Samples(), voice);
}

// One period of a pulse train whose reverb tail is longer than the period.
Signal Pulses(std::size_t period) {
  Signal signal(period, 0.0f);
  signal[period - 300] = 1.0f;
  signal[period / 3] = -0.5f;
  return signal;
}

TEST(SynthReverb, ALoopsReverbIsTheSteadyStateOfPlayingItForever) {
  constexpr std::size_t cPeriod = 30000;  // well under the tail, so the end rings into the start
  const ReverbSettings settings{0.8, 0.4, 0.5, 0.01};
  Signal loop = Pulses(cPeriod);
  AddReverb(loop, settings, true);

  // The same loop written out many times and played once from silence.
  constexpr std::size_t cRepeats = 12;
  Signal played;
  for (std::size_t i = 0; i < cRepeats; ++i) {
    const Signal period = Pulses(cPeriod);
    played.insert(played.end(), period.begin(), period.end());
  }
  AddReverb(played, settings, false);

  double largestDifference = 0.0;
  double largestSample = 0.0;
  for (std::size_t n = 0; n < cPeriod; ++n) {
    largestDifference = std::max(largestDifference, std::abs(double{loop[n]} - played[(cRepeats - 1) * cPeriod + n]));
    largestSample = std::max(largestSample, std::abs(double{loop[n]}));
  }
  EXPECT_LT(largestDifference, 1e-4 * largestSample);
  // And the start of the loop does carry the tail of the pulse near its end.
  EXPECT_GT(std::abs(loop[200]), 1e-4f);
}

TEST(SynthReverb, AOneShotIsSilentBeforeItsFirstSoundAndItsPreDelay) {
  Signal signal(20000, 0.0f);
  signal[1000] = 1.0f;
  AddReverb(signal, {0.7, 0.4, 0.3, 0.01}, false);
  for (std::size_t n = 0; n < 1000; ++n) {
    ASSERT_EQ(signal[n], 0.0f) << n;
  }
  for (std::size_t n = 1001; n < 1000 + 441; ++n) {
    ASSERT_EQ(signal[n], 0.0f) << n;
  }
  float tail = 0.0f;
  for (std::size_t n = 5000; n < signal.size(); ++n) {
    tail = std::max(tail, std::abs(signal[n]));
  }
  EXPECT_GT(tail, 1e-4f);
}

}  // namespace
}  // namespace tov::synth
