// The accelerometer guard: non-finite readings refused, readings beyond a sensor's range
// held, each bad spell logged once.
#include "engine/input/accelerometer_guard.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/log/log.h"

namespace tov {
namespace {

TEST(AccelerometerGuard, RefusesNonFiniteReadingsAndHoldsHugeOnesLoggingEachSpellOnce) {
  Log::SetCapture(true);
  Log::Clear();
  constexpr float cNaN = std::numeric_limits<float>::quiet_NaN();
  AccelerometerGuard guard;
  EXPECT_EQ(guard.Filter({cNaN, 0, -1}), InputState::cFaceUpStill) << "before any reading: face up and still";
  EXPECT_EQ(guard.Filter({0.5f, -2.0f, 0.25f}), glm::vec3(0.5f, -2.0f, 0.25f));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(guard.Filter({0, std::numeric_limits<float>::infinity(), 0}), glm::vec3(0.5f, -2.0f, 0.25f));
  EXPECT_EQ(guard.Filter({1e30f, -40.0f, 3.0f}), glm::vec3(16.0f, -16.0f, 3.0f));
  EXPECT_EQ(guard.Filter({1e30f, 0, 0}), glm::vec3(16.0f, 0, 0));
  EXPECT_EQ(guard.Filter({0, 0, -1}), glm::vec3(0, 0, -1));
  EXPECT_EQ(guard.Filter({cNaN, cNaN, cNaN}), glm::vec3(0, 0, -1));
  // Spells: NaN, infinity, beyond range, NaN again.
  ASSERT_EQ(Log::Lines().size(), 4u);
  EXPECT_NE(Log::Lines()[0].find("input: the accelerometer gave (nan, 0, -1); the last usable reading stands"),
            std::string::npos)
      << Log::Lines()[0];
  EXPECT_NE(Log::Lines()[2].find("held at 16 g"), std::string::npos) << Log::Lines()[2];
}

}  // namespace
}  // namespace tov
