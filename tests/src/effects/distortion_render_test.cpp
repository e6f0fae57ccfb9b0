// The game's two distortions on a real image: none at all when the players have shaken
// them away, and a picture past recognising at full strength.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "src/effects/shaker.h"
#include "src/effects/twist.h"
#include "tests/src/effects/effect_render_fixture.h"

namespace tov {
namespace {

using testing::ChangedShare;
using testing::MaxDifference;
using testing::Pixels;

class DistortionRenderTest : public testing::EffectRenderTest {};

TEST_F(DistortionRenderTest, TwistAtNoDistortionLeavesTheImageUnchanged) {
  // The game's floor for a value shaken below zero, and zero itself; the timer far from 0.
  for (float value : {-1.0f, 0.0f}) {
    Twist& twist = AddEffect<Twist>();
    ASSERT_TRUE(twist.Enabled());
    twist.timer = 3.7f;
    twist.SetVal(value);
    EXPECT_LE(MaxDifference(Run(twist), sourcePixels), 1) << "SetVal(" << value << ")";
  }
}

TEST_F(DistortionRenderTest, TwistAtFullDistortionScramblesTheImage) {
  Twist& twist = AddEffect<Twist>();
  twist.SetVal(0.1f);
  EXPECT_GT(ChangedShare(Run(twist), sourcePixels, 40), 0.4);
}

TEST_F(DistortionRenderTest, ShakerAtThirtyOrLessLeavesTheImageUnchanged) {
  RunFrames(61);  // at 1 s, so that the vector's direction is not an axis
  for (float value : {30.0f, 12.0f}) {
    Shaker& shaker = AddEffect<Shaker>();
    shaker.SetVal(value);
    EXPECT_LE(MaxDifference(Run(shaker), sourcePixels), 1) << "SetVal(" << value << ")";
  }
}

TEST_F(DistortionRenderTest, ShakerAtFullBlursAlongItsVectorOnly) {
  // Red stripes across x, blue stripes across y.
  Paint(*source, R"(
#pass
void main() {
  vec2 stripe = step(0.5, fract(gl_FragCoord.xy / 12.0));
  fragColor = vec4(stripe.x, 0.5, stripe.y, 1.0);
}
)");
  const Pixels before = Graphics::ReadPixels(*source);
  RunFrames(1);
  Shaker& shaker = AddEffect<Shaker>();
  shaker.SetVal(100.0f);  // at 0 s: straight up, 0.7 of the height
  const Pixels after = Run(shaker);

  int redChange = 0;
  int blueLow = 255;
  int blueHigh = 0;
  for (std::size_t i = 0; i < after.size(); i += 4) {
    redChange = std::max(redChange, std::abs(int(after[i]) - int(before[i])));
    blueLow = std::min(blueLow, int(after[i + 2]));
    blueHigh = std::max(blueHigh, int(after[i + 2]));
  }
  EXPECT_LE(redChange, 1) << "stripes along the blur stay";
  EXPECT_LT(blueHigh - blueLow, 40) << "stripes across the blur melt into one tone";
}

}  // namespace
}  // namespace tov
