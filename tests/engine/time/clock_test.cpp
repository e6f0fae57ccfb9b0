// The game clock under the headless platform: exact steps, so runs replay exactly.
#include "engine/time/clock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/runtime_fixture.h"

namespace tov {
namespace {

using ClockTest = testing::RuntimeTest;

TEST_F(ClockTest, HeadlessFramesLastExactlyOneTargetFrame) {
  Clock& clock = runtime->GetClock();
  EXPECT_EQ(clock.FrameCount(), -1);
  RunFrames(1);
  EXPECT_EQ(clock.FrameCount(), 0);
  EXPECT_EQ(clock.NowPrecise(), 0.0);
  RunFrames(1);
  EXPECT_EQ(clock.DeltaTime(), static_cast<float>(1.0 / 60));
  EXPECT_EQ(clock.NowPrecise(), 1.0 / 60);

  RunFrames(119);
  EXPECT_EQ(clock.FrameCount(), 120);
  EXPECT_NEAR(clock.NowPrecise(), 2.0, 1e-12);
  EXPECT_EQ(clock.Now(), 2.0f);
  EXPECT_EQ(clock.FixedDeltaTime(), 0.02f);

  // A new rate takes effect from the next frame.
  clock.SetTargetFrameRate(30);
  RunFrames(30);
  EXPECT_EQ(clock.FrameCount(), 150);
  EXPECT_EQ(clock.DeltaTime(), static_cast<float>(1.0 / 30));
  EXPECT_NEAR(clock.NowPrecise(), 3.0, 1e-12);
}

TEST(Clock, LongRunsOfFrameStepsDoNotDrift) {
  Clock clock;
  clock.Advance(0.5);  // the first frame starts at 0 whatever its delta
  EXPECT_EQ(clock.NowPrecise(), 0.0);
  for (int i = 0; i < 60 * 3600; ++i) clock.Advance(1.0 / 60);
  EXPECT_NEAR(clock.NowPrecise(), 3600.0, 1e-9);
  EXPECT_EQ(clock.FrameCount(), 60 * 3600);
}

TEST(Clock, TargetFrameRateIsAtLeastOne) {
  Clock clock;
  EXPECT_EQ(clock.TargetFrameRate(), 60);
  clock.SetTargetFrameRate(0);
  EXPECT_EQ(clock.TargetFrameRate(), 1);
  clock.SetTargetFrameRate(-5);
  EXPECT_EQ(clock.TargetFrameSeconds(), 1.0);
}

}  // namespace
}  // namespace tov
