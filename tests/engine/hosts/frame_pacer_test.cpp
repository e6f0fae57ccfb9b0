#include "engine/hosts/detail/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace tov {
namespace {

// Deterministic jitter in [-amplitude, +amplitude] milliseconds.
class Jitter {
 public:
  double operator()(double amplitude) {
    state_ = state_ * 1664525u + 1013904223u;
    return ((state_ >> 8) / double(1u << 24) * 2.0 - 1.0) * amplitude;
  }

 private:
  std::uint32_t state_ = 12345;
};

struct Paced {
  double framesPerSecond = 0.0;
  int fewestRefreshesApart = 1 << 30;  // between two game frames
  int mostRefreshesApart = 0;
};

// Feeds `seconds` of refresh callbacks of a `displayHz` display to a pacer targeting
// `targetHz`, each callback's timestamp off by up to `jitterMs`.
Paced Simulate(double displayHz, double targetHz, double jitterMs, double seconds = 20.0) {
  FramePacer pacer(targetHz);
  Jitter jitter;
  const double period = 1000.0 / displayHz;
  const int callbacks = static_cast<int>(seconds * displayHz);
  Paced run;
  int frames = 0;
  int last = -1;
  for (int i = 0; i < callbacks; ++i) {
    if (!pacer.ShouldRun(i * period + jitter(jitterMs))) continue;
    ++frames;
    if (last >= 0) {
      run.fewestRefreshesApart = std::min(run.fewestRefreshesApart, i - last);
      run.mostRefreshesApart = std::max(run.mostRefreshesApart, i - last);
    }
    last = i;
  }
  run.framesPerSecond = frames / seconds;
  return run;
}

TEST(FramePacer, HoldsTheTargetWithAnEvenCadenceOnEveryDisplay) {
  struct Case {
    double displayHz;
    double targetHz;
  };
  const Case cases[] = {
      {60, 60}, {90, 60}, {120, 60}, {144, 60}, {240, 60},  //
      {60, 30}, {90, 30}, {120, 30}, {144, 30}, {240, 30},  //
      {50, 60},                                             // a display slower than the target: every callback runs
  };
  for (double jitterMs : {0.0, 1.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.displayHz) + " Hz display, " + std::to_string(c.targetHz) + " Hz target, " +
                   std::to_string(jitterMs) + " ms jitter");
      const Paced run = Simulate(c.displayHz, c.targetHz, jitterMs);
      const double expected = std::min(c.displayHz, c.targetHz);
      EXPECT_NEAR(run.framesPerSecond, expected, expected * 0.02);
      // Frames sit a whole number of refreshes apart: as even as the display allows, the
      // same gap every time when the display is a multiple of the target.
      const double ratio = std::max(1.0, c.displayHz / c.targetHz);
      EXPECT_GE(run.fewestRefreshesApart, static_cast<int>(std::floor(ratio)));
      EXPECT_LE(run.mostRefreshesApart, static_cast<int>(std::ceil(ratio)));
    }
  }
}

TEST(FramePacer, ReanchorsAfterAStallInsteadOfCatchingUp) {
  FramePacer pacer(60);
  const double period = 1000.0 / 120;
  double t = 0.0;
  for (int i = 0; i < 120; ++i, t += period) pacer.ShouldRun(t);
  t += 2000.0;  // a hidden tab
  EXPECT_TRUE(pacer.ShouldRun(t));
  int frames = 1;
  for (int i = 1; i < 24; ++i) frames += pacer.ShouldRun(t + i * period);
  EXPECT_EQ(frames, 12);
  // The stall does not count as a display refresh.
  EXPECT_NEAR(pacer.DisplayPeriodMs(), period, 0.01);
}

TEST(FramePacer, TargetChangesTakeEffectAtTheNextCallback) {
  // The game drops to 30 while the phone lies idle and returns to 60 when it moves.
  FramePacer pacer(60);
  const double period = 1000.0 / 120;
  int callback = 0;
  auto framesIn = [&](int callbacks) {
    int frames = 0;
    for (int i = 0; i < callbacks; ++i) frames += pacer.ShouldRun(callback++ * period);
    return frames;
  };
  EXPECT_EQ(framesIn(120), 60);
  pacer.SetTargetRate(30);
  EXPECT_EQ(framesIn(120), 30);
  pacer.SetTargetRate(60);
  EXPECT_EQ(framesIn(120), 60);
  pacer.SetTargetRate(0);  // uncapped
  EXPECT_EQ(framesIn(120), 120);
  EXPECT_DOUBLE_EQ(pacer.IntervalMs(), 0.0);
}

}  // namespace
}  // namespace tov
