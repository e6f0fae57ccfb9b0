// Mipmapped sprites sampled bilinearly from level 0 where that is the level every pixel
// would choose: the same pixels as choosing the level, and mipmaps wherever they matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "tests/support/render_fixture.h"

namespace tov::testing {
namespace {

// A 40x40 checker of single black and white texels at 10 texels a unit: at 10 screen
// pixels a unit it is drawn texel for pixel.
class SpriteSamplingTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    constexpr int cSize = 40;
    std::vector<std::uint8_t> rgba(cSize * cSize * 4, 255);
    for (int y = 0; y < cSize; ++y)
      for (int x = 0; x < cSize; ++x)
        if ((x + y) % 2) std::fill_n(&rgba[(y * cSize + x) * 4], 3, std::uint8_t{0});
    WritePng(assets / "atlases" / "checker.png", cSize, cSize, rgba);
    WriteAsset("atlases/checker.json",
               R"({"image": "checker.png", "pixelsPerUnit": 10, "sprites": {"all": {"rect": [0, 0, 40, 40]}}})");
    GameObject& camera = runtime->CreateObject("Camera");
    camera.transform.localPosition = {0, 0, -10};
    camera.AddComponent<Camera>().orthographicSize = 5.0f;
    GameObject& object = runtime->CreateObject("Checker");
    sprite_ = &object.AddComponent<SpriteRenderer>();
    sprite_->sprite = SpriteRef::FromAssetName(Runtime::Current().GetAssets(), "checker/all");
  }

  // The screen with the checker drawn at `scale`, turned by `degrees`, the level chosen
  // per pixel or not.
  std::vector<std::uint8_t> Drawn(float scale, float degrees, bool levelZeroSampling) {
    Transform& transform = sprite_->GetGameObject().transform;
    transform.localScale = {scale, scale, 1.0f};
    transform.localRotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
    runtime->GetRenderer()->SetElision(levelZeroSampling);
    RunFrames(1);
    return runtime->GetRenderer()->ReadScreen();
  }

  SpriteRenderer* sprite_ = nullptr;
};

int MostDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  int most = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
  return a.size() == b.size() ? most : 256;
}

TEST_F(SpriteSamplingTest, EveryScaleAndTurnLooksAsChoosingTheLevelDrewIt) {
  struct Case {
    float scale;
    float degrees;
  };
  for (const Case c : {Case{1.0f, 0.0f}, Case{0.75f, 0.0f}, Case{0.72f, 0.0f}, Case{0.6f, 0.0f}, Case{0.3f, 0.0f},
                       Case{0.75f, 90.0f}, Case{0.75f, 45.0f}, Case{2.0f, 30.0f}}) {
    const std::vector<std::uint8_t> chosen = Drawn(c.scale, c.degrees, false);
    EXPECT_EQ(MostDifference(Drawn(c.scale, c.degrees, true), chosen), 0)
        << "scale " << c.scale << ", turned " << c.degrees;
  }
}

TEST_F(SpriteSamplingTest, DrawnSmallerThanLevelZeroCanShowItIsStillMipmapped) {
  // At 0.6 bilinear sampling of level 0 shows a beat of dark and light bands; level 1 of
  // the checker is an even grey.
  const std::vector<std::uint8_t> screen = Drawn(0.6f, 0.0f, true);
  int darkest = 255, lightest = 0;
  for (int y = cHeight / 2 - 8; y < cHeight / 2 + 8; ++y) {
    for (int x = cWidth / 2 - 8; x < cWidth / 2 + 8; ++x) {
      const int red = screen[(static_cast<std::size_t>(y) * cWidth + x) * 4];
      darkest = std::min(darkest, red);
      lightest = std::max(lightest, red);
    }
  }
  EXPECT_LE(lightest - darkest, 8) << "from " << darkest << " to " << lightest;
}

}  // namespace
}  // namespace tov::testing
