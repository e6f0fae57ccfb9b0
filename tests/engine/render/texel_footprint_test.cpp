// Which quads sample only level 0 of a mipmapped texture: a pixel's step must stay under
// sqrt 2 texels by every level formula GL allows.
#include "engine/render/detail/texel_footprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace tov::testing {
namespace {

// The title's camera: 19.2 units high on a 1080x1920 screen, 100 pixels a unit.
const glm::mat4 cTitleView = glm::ortho(-5.4f, 5.4f, -9.6f, 9.6f, 0.3f, 1000.0f);

struct Case {
  const char* name;
  float pixelsPerTexel;  // the quad's scale on screen
  float degrees;         // its turn in the screen's plane
  int screenHeight;
  bool levelZero;
};

TEST(TexelFootprintTest, LevelZeroOnlyWhereEveryPixelStepsUnderSqrt2Texels) {
  const std::vector<Case> cases = {
      {"the wall on a 1920-pixel phone", 0.75f, 0.0f, 1920, true},
      {"the wall on a 960-pixel phone", 0.75f, 0.0f, 960, false},
      {"magnified", 2.0f, 0.0f, 1920, true},
      {"just above 1/1.4", 0.72f, 0.0f, 1920, true},
      {"just below 1/1.4", 0.70f, 0.0f, 1920, false},
      {"turned a quarter", 0.75f, 90.0f, 1920, true},
      // Some GPUs add a step's components: 1.33 texels along a diagonal count as 1.89.
      {"turned 45 degrees", 0.75f, 45.0f, 1920, false},
      {"turned 45 degrees, larger", 1.05f, 45.0f, 1920, true},
      {"collapsed to a line", 0.0f, 0.0f, 1920, false},
  };
  for (const Case& c : cases) {
    ScreenMap map;
    ASSERT_TRUE(OrthographicScreenMap(cTitleView, {1080 * c.screenHeight / 1920, c.screenHeight}, map)) << c.name;
    const float radians = glm::radians(c.degrees);
    const float texel = c.pixelsPerTexel / 100.0f;  // world units at 100 pixels a unit
    const glm::vec3 u = glm::vec3(std::cos(radians), std::sin(radians), 0.0f) * texel;
    const glm::vec3 v = glm::vec3(-std::sin(radians), std::cos(radians), 0.0f) * texel;
    EXPECT_EQ(SamplesLevelZero(map, u, v), c.levelZero) << c.name;
  }
}

TEST(TexelFootprintTest, APerspectiveViewHasNoOneFootprint) {
  ScreenMap map;
  EXPECT_FALSE(OrthographicScreenMap(glm::perspective(1.0f, 0.5625f, 0.3f, 1000.0f), {1080, 1920}, map));
}

}  // namespace
}  // namespace tov::testing
