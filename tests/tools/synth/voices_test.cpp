// Every instrument and drum note starts and ends at exactly zero, so no voice can click when
// it is mixed in or runs out, and sounds at a usable level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "tools/synth/drums.h"
#include "tools/synth/envelope.h"
#include "tools/synth/instruments.h"

namespace tov::synth {
namespace {

TEST(SynthVoices, StartAndEndAtZeroWithAUsablePeak) {
  struct Case {
    const char* name;
    std::function<Signal()> render;
  };
  // Each voice is wrapped in a function so that it is rendered inside the loop, after its name has
  // been put in the trace.
  const Case cases[] = {
      {"bell", [] { return Bell(880.0, 0.3, 1.0); }},
      {"high bell", [] { return Bell(4186.0, 0.05, 1.0); }},
      {"marimba", [] { return Marimba(262.0); }},
      {"pluck", [] { return Pluck(523.0, 0.2, 0.6); }},
      {"pad", [] { return Pad(330.0, 1.0); }},
      {"bass", [] { return Bass(65.0, 0.3); }},
      {"kick", [] { return Kick(); }},
      {"snare", [] { return Snare(3); }},
      {"hi-hat", [] { return HiHat(4); }},
      {"shaker", [] { return Shaker(5); }},
      {"wood block", [] { return WoodBlock(1200.0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Signal voice = c.render();
    // This has to stop the test on failure, because front() and back() below are undefined on an
    // empty signal.
    ASSERT_GT(voice.size(), 100u);
    EXPECT_LT(std::abs(voice.front()), 1e-3f);
    EXPECT_LT(std::abs(voice.back()), 1e-3f);
    float peak = 0.0f;
    for (float sample : voice) {
      peak = std::max(peak, std::abs(sample));
    }
    // The peak must lie between these bounds: the lower one catches a voice that is nearly silent,
    // the upper one a voice far beyond full scale. A little over 1 is allowed for a single voice.
    EXPECT_GT(peak, 0.2f);
    EXPECT_LT(peak, 1.5f);
  }
}

TEST(SynthEnvelope, RisesToFullFallsToSustainAndReleasesToZero) {
  // The fields are attack, decay, sustain level and release, with times in seconds; the second
  // argument of At is how long the note is held. Held for 1 s, it is at full level at 0.01, rests
  // near 0.5 until 1.0, is halfway through its release at 1.05 (0.5 * 0.5 = 0.25) and is exactly
  // zero from 1.1. Times before the note also give zero.
  const Envelope envelope{0.01, 0.05, 0.5, 0.1};
  EXPECT_EQ(envelope.At(0.0, 1.0), 0.0);
  EXPECT_NEAR(envelope.At(0.01, 1.0), 1.0, 1e-9);
  EXPECT_NEAR(envelope.At(0.5, 1.0), 0.5, 1e-3);
  EXPECT_NEAR(envelope.At(1.0, 1.0), 0.5, 1e-3);
  EXPECT_NEAR(envelope.At(1.05, 1.0), 0.25, 1e-3);
  EXPECT_EQ(envelope.At(1.1, 1.0), 0.0);
  EXPECT_EQ(envelope.At(-0.1, 1.0), 0.0);
}

}  // namespace
}  // namespace tov::synth
