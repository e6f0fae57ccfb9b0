#include "engine/input/simulated_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <vector>

namespace tov {
namespace {

using Controls = SimulatedMotion::Controls;

// The game judges shakes by the mean length of the last 10 readings: a hard shake above
// 3 g, any shake above 1.1 g.
constexpr std::size_t cWindow = 10;

constexpr SimulatedMotionTuning cTuning{
    .hardShakeLength = 4.0f,
    .gentleShakeLength = 1.4f,
    .shakeSwingsPerSecond = 6.0,
    .dragDeadZone = 200.0f,
    .dragPushPerSpeed = 1.0f / 500.0f,
    .maxDragPush = 8.0f,
};

SimulatedMotion Tuned() {
  SimulatedMotion motion;
  motion.SetTuning(cTuning);
  return motion;
}

std::vector<glm::vec3> Readings(SimulatedMotion& motion, std::size_t frames, double deltaSeconds,
                                const Controls& controls) {
  std::vector<glm::vec3> readings;
  for (std::size_t i = 0; i < frames; ++i) readings.push_back(motion.Advance(deltaSeconds, controls));
  return readings;
}

// Mean length of the cWindow readings that end before `end` (by default, the last ones).
float WindowAverage(const std::vector<glm::vec3>& readings, std::size_t end = 0) {
  if (end == 0) end = readings.size();
  float sum = 0.0f;
  for (std::size_t i = end - cWindow; i < end; ++i) sum += glm::length(readings[i]);
  return sum / cWindow;
}

Controls Drag(glm::vec2 pixelsPerFrame) {
  Controls c;
  c.drag = pixelsPerFrame;
  return c;
}

TEST(SimulatedMotion, LyingStillReadsExactlyFaceUpGravity) {
  SimulatedMotion motion = Tuned();
  for (const glm::vec3& r : Readings(motion, 120, 1.0 / 60, Controls{})) EXPECT_EQ(r, glm::vec3(0.0f, 0.0f, -1.0f));
}

TEST(SimulatedMotion, UntunedKeysAndDragsPushNothing) {
  SimulatedMotion motion;
  Controls everything;
  everything.hardShakeHeld = true;
  everything.gentleShakeHeld = true;
  everything.drag = {300.0f, -300.0f};
  for (const glm::vec3& r : Readings(motion, cWindow, 1.0 / 60, everything)) EXPECT_EQ(r, glm::vec3(0.0f, 0.0f, -1.0f));
}

TEST(SimulatedMotion, ShakeKeysGiveTheirStrengthAtAnyFrameRate) {
  struct Case {
    const char* name;
    Controls controls;
    float lowest;
    float highest;
  };
  Controls hard;
  hard.hardShakeHeld = true;
  Controls gentle;
  gentle.gentleShakeHeld = true;
  Controls both = hard;
  both.gentleShakeHeld = true;
  const Case cases[] = {
      {"hard", hard, 3.0f, 100.0f},
      {"gentle", gentle, 1.2f, 2.0f},
      {"hard and gentle together", both, 3.0f, 100.0f},
  };
  for (const Case& c : cases) {
    for (int rate : {30, 60, 144}) {
      SCOPED_TRACE(::testing::Message() << c.name << " at " << rate << " frames per second");
      SimulatedMotion motion = Tuned();
      std::vector<glm::vec3> readings = Readings(motion, 3 * cWindow, 1.0 / rate, c.controls);
      for (std::size_t end = cWindow; end <= readings.size(); ++end) {
        EXPECT_GT(WindowAverage(readings, end), c.lowest);
        EXPECT_LT(WindowAverage(readings, end), c.highest);
      }
      for (const glm::vec3& r : readings) EXPECT_FLOAT_EQ(r.z, -1.0f);
    }
  }
}

TEST(SimulatedMotion, ShakeSwingsFromSideToSide) {
  SimulatedMotion motion = Tuned();
  Controls hard;
  hard.hardShakeHeld = true;
  int swaps = 0;
  std::vector<glm::vec3> readings = Readings(motion, 60, 1.0 / 60, hard);
  for (std::size_t i = 1; i < readings.size(); ++i) swaps += (readings[i].x > 0) != (readings[i - 1].x > 0);
  EXPECT_GE(swaps, 10);  // a second of shaking: at least five swings to and fro
}

TEST(SimulatedMotion, TurnOverTogglesFaceDownOnlyOnThePress) {
  SimulatedMotion motion = Tuned();
  Controls press;
  press.turnOverPressed = true;
  EXPECT_EQ(motion.Advance(1.0 / 60, press), glm::vec3(0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(motion.IsFaceDown());
  // Holding the key down is not pressing it again.
  for (const glm::vec3& r : Readings(motion, 30, 1.0 / 60, Controls{})) EXPECT_EQ(r, glm::vec3(0.0f, 0.0f, 1.0f));

  // Shaking face down stays face down.
  Controls hard;
  hard.hardShakeHeld = true;
  std::vector<glm::vec3> shaking = Readings(motion, cWindow, 1.0 / 60, hard);
  EXPECT_GT(WindowAverage(shaking), 3.0f);
  for (const glm::vec3& r : shaking) EXPECT_FLOAT_EQ(r.z, 1.0f);

  EXPECT_EQ(motion.Advance(1.0 / 60, press), glm::vec3(0.0f, 0.0f, -1.0f));
  EXPECT_FALSE(motion.IsFaceDown());
}

TEST(SimulatedMotion, DragShakesInProportionToItsSpeed) {
  // Pixels per second, dragged at 60 and at 30 frames per second: the speed decides,
  // not how far the pointer got within one frame.
  for (int rate : {60, 30}) {
    SCOPED_TRACE(::testing::Message() << rate << " frames per second");
    auto averageAt = [rate](float pixelsPerSecond) {
      SimulatedMotion motion = Tuned();
      return WindowAverage(Readings(motion, cWindow, 1.0 / rate, Drag({pixelsPerSecond / rate, 0.0f})));
    };
    EXPECT_FLOAT_EQ(averageAt(100.0f), 1.0f);  // pointing, not shaking
    const float moderate = averageAt(800.0f);
    const float fast = averageAt(2400.0f);
    EXPECT_GT(moderate, 1.1f);
    EXPECT_GT(fast, 3.0f);
    EXPECT_GT(fast, moderate);
  }
}

TEST(SimulatedMotion, DragPushesAlongItsDirectionAndCountsNothingInNoTime) {
  SimulatedMotion motion = Tuned();
  // Straight down the screen: the phone's y axis, with no x.
  for (const glm::vec3& r : Readings(motion, cWindow, 1.0 / 60, Drag({0.0f, 40.0f}))) {
    EXPECT_FLOAT_EQ(r.x, 0.0f);
    EXPECT_GT(std::abs(r.y), 1.0f);
  }
  EXPECT_EQ(motion.Advance(0.0, Drag({0.0f, 40.0f})), glm::vec3(0.0f, 0.0f, -1.0f));
}

}  // namespace
}  // namespace tov
