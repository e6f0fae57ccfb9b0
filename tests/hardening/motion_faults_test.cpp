// A failing accelerometer in the middle of a round: readings that are NaN, infinite or far
// beyond any sensor, and a sensor that stops delivering mid-shake. No value the game keeps
// becomes non-finite, and once the phone lies still again the round goes on as usual.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/automation/dump.h"
#include "engine/random/random.h"
#include "tests/src/game/round_fixture.h"

namespace tov {
namespace {

constexpr float cNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float cInf = std::numeric_limits<float>::infinity();

// The path of the first non-finite number anywhere in `j` (every field of every object, the
// distortion and the fades among them), or "" when there is none.
std::string NonFinite(const nlohmann::json& j, const std::string& at = "") {
  if (j.is_number_float()) return std::isfinite(j.get<double>()) ? "" : at;
  if (j.is_structured()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      std::string found = NonFinite(*it, at + "/" + (j.is_object() ? it.key() : "#"));
      if (!found.empty()) return found;
    }
  }
  return "";
}

struct Fault {
  const char* name;
  glm::vec3 reading;  // delivered from the round's second frame on
  int frames;         // for this long, then the phone lies face up and still
};

class MotionFaultTest : public testing::RoundTest, public ::testing::WithParamInterface<Fault> {
 protected:
  MotionFaultTest() {
    Random::Seed(5);
    LoadRound();
    RunFrames(1);
  }

  void ExpectNothingNonFinite() {
    const std::string found = NonFinite(DumpRuntime(*runtime)["objects"]);
    ASSERT_EQ(found, "") << "frame " << runtime->GetClock().FrameCount();
    const AccelerationState& motion = *AccelerationState::Instance();
    ASSERT_TRUE(std::isfinite(motion.Average()));
    ASSERT_TRUE(std::isfinite(motion.StaidlyTime()));
  }
};

TEST_P(MotionFaultTest, TheRoundStaysFiniteAndGoesOnOnceThePhoneLiesStill) {
  const Fault& fault = GetParam();
  platform.SetAcceleration(fault.reading);
  for (int i = 0; i < fault.frames; ++i) {
    RunFrames(1);
    ExpectNothingNonFinite();
  }
  // Back to a phone lying face up and still: the check button comes (after any white flash
  // and redraw the shaking caused), and the answer can be checked.
  platform.SetAcceleration(testing::cFaceUpStill);
  ASSERT_LE(RunUntil([&] { return Shown("Check"); }, 600), 600);
  ASSERT_TRUE(Click("Check"));
  RunFrames(1);
  EXPECT_EQ(round->state, State::Check);
  ExpectNothingNonFinite();
}

INSTANTIATE_TEST_SUITE_P(
    Readings, MotionFaultTest,
    ::testing::Values(Fault{"NaN", {cNaN, 0.0f, -1.0f}, 120}, Fault{"AllNaN", {cNaN, cNaN, cNaN}, 120},
                      Fault{"Infinite", {0.0f, -cInf, -1.0f}, 120}, Fault{"Huge", {1e30f, -1e30f, 1e30f}, 240},
                      Fault{"LargestFloats", {FLT_MAX, FLT_MAX, -FLT_MAX}, 240},
                      // A sensor that stops delivering holds its last reading; here a hard shake, for 20 s.
                      Fault{"SilentMidShake", testing::Shaking(3.5f), 1200}),
    [](const ::testing::TestParamInfo<Fault>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace tov
