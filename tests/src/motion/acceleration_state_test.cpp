// The motion judgements: strict thresholds at their exact values, the 10-frame window, the
// face tests on the current reading, and the clamped time since the last shake.
#include "src/motion/acceleration_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "tests/support/runtime_fixture.h"

namespace tov {
namespace {

constexpr glm::vec3 cStill{0.0f, 0.0f, -1.0f};

class AccelerationStateTest : public testing::RuntimeTest {
 protected:
  AccelerationState& Make() { return runtime->CreateObject("Sensor").AddComponent<AccelerationState>(); }

  // One frame per length, each read straight down the z axis (its float length is exact).
  void Feed(const std::vector<float>& lengths) {
    for (float length : lengths) {
      platform.SetAcceleration({0.0f, 0.0f, -length});
      RunFrames(1);
    }
  }
};

struct ThresholdCase {
  const char* name;
  std::vector<float> lengths;  // readings, oldest first
  float average;               // exactly what the window must average to
  bool shake;
  bool still;
};

class AccelerationThresholdTest : public AccelerationStateTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(AccelerationThresholdTest, JudgesTheWindowAverageStrictly) {
  const ThresholdCase& c = GetParam();
  AccelerationState& state = Make();
  Feed(c.lengths);
  ASSERT_EQ(state.Average(), c.average);
  EXPECT_EQ(state.IsStaidly(), c.still);

  // A zero reading pulls the average below the shake threshold; the time since the last
  // shake then grows only if this window's frame was a shake.
  Feed({0.0f});
  EXPECT_EQ(state.StaidlyTime() > 0.0f, c.shake);
}

std::vector<float> NineOnesThen(float last) {
  std::vector<float> lengths(9, 1.0f);
  lengths.push_back(last);
  return lengths;
}

// A single reading averages to itself exactly. 0.94 cannot be the exact mean of a full
// window of floats, so the still band is probed on the first frame's window.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, AccelerationThresholdTest,
    ::testing::Values(
        ThresholdCase{"ShakeAtExactly1_1", {1.1f}, 1.1f, false, false},
        ThresholdCase{"ShakeJustAbove1_1", {std::nextafter(1.1f, 2.0f)}, std::nextafter(1.1f, 2.0f), true, false},
        ThresholdCase{"FullWindowAtExactly1_1", NineOnesThen(0x1.fffff8p+0f), 1.1f, false, false},
        ThresholdCase{"FullWindowJustAbove1_1", NineOnesThen(0x1.000006p+1f), std::nextafter(1.1f, 2.0f), true, false},
        ThresholdCase{"StillAtExactly0_94", {0.94f}, 0.94f, false, false},
        ThresholdCase{"StillJustAbove0_94", {std::nextafter(0.94f, 2.0f)}, std::nextafter(0.94f, 2.0f), false, true},
        ThresholdCase{"StillAtExactly1_02", {1.02f}, 1.02f, false, false},
        ThresholdCase{"StillJustBelow1_02", {std::nextafter(1.02f, 0.0f)}, std::nextafter(1.02f, 0.0f), false, true},
        ThresholdCase{"FullWindowAtExactly1_02", NineOnesThen(0x1.33332ap+0f), 1.02f, false, false},
        ThresholdCase{"FullWindowJustBelow1_02", NineOnesThen(0x1.333318p+0f), std::nextafter(1.02f, 0.0f), false,
                      true}),
    [](const ::testing::TestParamInfo<ThresholdCase>& tested) { return std::string(tested.param.name); });

TEST_F(AccelerationStateTest, FaceTestsReadTheCurrentReadingAgainstThresholdsOneStepApart) {
  AccelerationState& state = Make();
  ASSERT_EQ(0.95000005f, std::nextafter(0.95f, 1.0f));
  struct Case {
    float z;
    bool faceDown;
    bool faceUp;
  };
  const Case cases[] = {
      {0.95000005f, false, false}, {std::nextafter(0.95000005f, 1.0f), true, false},
      {0.95f, false, false},       {-0.95f, false, false},
      {-0.95000005f, false, true}, {1.0f, true, false},
      {-1.0f, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    platform.SetAcceleration({0.0f, 0.0f, c.z});
    RunFrames(1);
    EXPECT_EQ(state.IsFaceDown(), c.faceDown);
    EXPECT_EQ(state.IsFaceUp(), c.faceUp);
  }
}

TEST_F(AccelerationStateTest, AFlatStillPhoneIsStillAndFaceUpAndOneFlipShowsAtOnce) {
  AccelerationState& state = Make();
  EXPECT_EQ(state.Average(), 0.0f);
  EXPECT_FALSE(state.IsStaidly());

  platform.SetAcceleration({0.01f, -0.02f, -1.0f});
  RunFrames(10);
  EXPECT_TRUE(state.IsStaidly());
  EXPECT_TRUE(state.IsFaceUp());
  EXPECT_FALSE(state.IsFaceDown());

  // The window still averages about 1 g, but the face tests see only this frame's reading.
  platform.SetAcceleration({0.0f, 0.0f, 1.0f});
  RunFrames(1);
  EXPECT_TRUE(state.IsStaidly());
  EXPECT_TRUE(state.IsFaceDown());
  EXPECT_FALSE(state.IsFaceUp());
}

TEST_F(AccelerationStateTest, OneSpikeIsAShakeForAsLongAsItStaysInTheWindow) {
  AccelerationState& state = Make();
  platform.SetAcceleration(cStill);
  RunFrames(600);
  EXPECT_EQ(state.StaidlyTime(), 0.0f) << "no shake yet, however long it lies still";

  Feed({12.0f});
  for (int frame = 0; frame < 10; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(state.Average(), 2.1f);
    EXPECT_EQ(state.StaidlyTime(), 0.0f);
    Feed({1.0f});
  }
  // The spike has left the window: the clock runs from its last frame.
  EXPECT_EQ(state.Average(), 1.0f);
  EXPECT_NEAR(state.StaidlyTime(), 1.0f / 60.0f, 1e-5f);
  RunFrames(59);
  EXPECT_NEAR(state.StaidlyTime(), 1.0f, 1e-4f);
}

TEST_F(AccelerationStateTest, StaidlyTimeIsClampedTo0And999) {
  WriteAsset("scenes/Ahead.json", R"({"objects": [
    {"name": "Sensor", "components": [{"type": "AccelerationState", "fields": {"lastShookTime": 1000}}]}]})");
  WriteAsset("scenes/LongAgo.json", R"({"objects": [
    {"name": "Sensor", "components": [{"type": "AccelerationState", "fields": {"lastShookTime": -5000}}]}]})");
  runtime->LoadSceneNow("Ahead");
  RunFrames(5);
  EXPECT_EQ(AccelerationState::Instance()->StaidlyTime(), 0.0f);

  runtime->LoadSceneNow("LongAgo");
  RunFrames(5);
  EXPECT_EQ(AccelerationState::Instance()->StaidlyTime(), 999.0f);
}

}  // namespace
}  // namespace tov
