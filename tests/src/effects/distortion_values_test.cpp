// The arithmetic by which the game drives its two distortions: Twist.SetVal keeps val3 and
// rand summing to 0.15 with a floor for negative values, Shaker.SetVal turns shake values
// above 30 into a blur vector that turns with the game clock.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/game_object.h"
#include "src/effects/shaker.h"
#include "src/effects/twist.h"
#include "src/game/mind_image_filter.h"
#include "tests/support/runtime_fixture.h"

namespace tov {
namespace {

struct TwistCase {
  float value;
  float val3;
  float rand;
};

TEST(TwistSetVal, TiesRandToVal3WithAFloorForNegativeValues) {
  const TwistCase cases[] = {
      {-1.0f, 0.0001f, 0.1499f},  // negative: the floor
      {0.0f, 0.0f, 0.15f},        // zero is not negative
      {0.05f, 0.05f, 0.1f},
      {0.1f, 0.1f, 0.05f},  // the game's full distortion
  };
  for (const TwistCase& c : cases) {
    Twist twist;
    twist.SetVal(c.value);
    EXPECT_FLOAT_EQ(twist.val3, c.val3) << "SetVal(" << c.value << ")";
    EXPECT_FLOAT_EQ(twist.rand, c.rand) << "SetVal(" << c.value << ")";
  }
}

// The twist's curve: a straight line at exponent 1; a gentler one holds more twist below
// the blur's end at 30, from the same full amount down to nothing.
TEST(TwistAmount, RunsFromTheFullAmountToNothingOnTheSceneCurve) {
  struct Case {
    float exponent;
    float distortion;
    float amount;
  };
  const Case cases[] = {
      {1.0f, 100.0f, 0.1f}, {1.0f, 30.0f, 0.03f}, {1.0f, -2.0f, -0.002f}, {0.5f, 100.0f, 0.1f}, {0.5f, 25.0f, 0.05f},
      {0.5f, 4.0f, 0.02f},  {0.5f, 0.0f, 0.0f},   {0.5f, -2.0f, -0.002f},  // SetVal floors it, as on the line
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(MindImageFilter::TwistAmount(c.distortion, c.exponent), c.amount, 1e-6f)
        << "exponent " << c.exponent << ", distortion " << c.distortion;
  }
  float last = 0.0f;
  for (float d = 1.0f; d <= 100.0f; d += 1.0f) {
    const float amount = MindImageFilter::TwistAmount(d, 0.5f);
    EXPECT_GT(amount, last) << "clears steadily, at " << d;
    last = amount;
  }
}

class ShakerSetValTest : public testing::RuntimeTest {
 protected:
  Shaker& Make() { return runtime->CreateObject("Camera").AddComponent<Shaker>(); }
};

TEST_F(ShakerSetValTest, AtTimeZeroTheFullBlurPointsUp) {
  Shaker& shaker = Make();
  RunFrames(1);  // frame 0 starts at 0 s
  shaker.SetVal(100.0f);
  EXPECT_FLOAT_EQ(shaker.blur_vec_x, 0.0f);
  EXPECT_FLOAT_EQ(shaker.blur_vec_y, 0.7f);
}

TEST_F(ShakerSetValTest, LengthGrowsAboveThirtyAndTurnsWithTheClock) {
  const struct {
    float value;
    float length;
  } cases[] = {{100.0f, 0.7f}, {65.0f, 0.35f}, {30.5f, 0.005f}, {30.0f, 0.0f}, {29.0f, 0.0f}, {-10.0f, 0.0f}};
  Shaker& shaker = Make();
  RunFrames(61);  // frame 60 starts at 1 s
  ASSERT_FLOAT_EQ(Time().Now(), 1.0f);
  for (const auto& c : cases) {
    shaker.SetVal(c.value);
    EXPECT_NEAR(shaker.blur_vec_x, c.length * std::sin(0.5f), 1e-6f) << "SetVal(" << c.value << ")";
    EXPECT_NEAR(shaker.blur_vec_y, c.length * std::cos(0.5f), 1e-6f) << "SetVal(" << c.value << ")";
  }
}

}  // namespace
}  // namespace tov
