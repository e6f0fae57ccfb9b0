// The scene left undrawn under opaque UI boxes: the screen the same to the bit as with
// every sprite drawn, and nothing hidden by a quad that lets the scene show through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "tests/engine/render/ui_over_scene_fixture.h"

namespace tov::testing {
namespace {

const glm::vec4 cOpaque{0.2f, 0.7f, 0.3f, 1.0f};

// Overlapping sprites, half-transparent ones among them, scaled and placed off the pixel
// grid so that their edges blend, over the 60x100 screen.
class OccludedSceneTest : public UiOverSceneTest {
 protected:
  void SetUp() override {
    UiOverSceneTest::SetUp();
    WriteCellAtlas("cells", {{1, 0, 0, 1}, {0, 0.6f, 1, 0.5f}, {1, 0.9f, 0.2f, 0.8f}}, 20);
    camera = &AddCamera({0.2f, 0.4f, 0.6f, 1.0f});
    for (int i = 0; i < 12; ++i) {
      GameObject& object = runtime->CreateObject("Sprite");
      object.transform.localPosition = {-2.13f + 0.37f * static_cast<float>(i), 3.7f - 0.71f * static_cast<float>(i),
                                        -0.01f * static_cast<float>(i)};
      object.transform.localScale = glm::vec3(0.83f + 0.05f * static_cast<float>(i));
      object.AddComponent<SpriteRenderer>().sprite =
          SpriteRef::FromAssetName(runtime->GetAssets(), "cells/cell" + std::to_string(i % 3));
    }
    RunFrames(1);
  }

  // Draws `quads` over the scene both ways: the same screen, and `occluders` of them hid
  // some of the scene.
  void ExpectOccluded(const std::vector<UiQuad>& quads, int occluders, const std::string& what) {
    const Frame drawn = Render(quads, false);
    const Frame occluded = Render(quads, true);
    EXPECT_EQ(drawn.stats.occluders, 0) << what;
    EXPECT_EQ(occluded.stats.occluders, occluders) << what;
    EXPECT_EQ(MaxDifference(drawn.screen, occluded.screen), 0) << what;
  }
};

TEST_F(OccludedSceneTest, OpaqueBoxesHideTheSceneAndNothingShowsDifferently) {
  UiQuad outlined = Box({4.5f, 30.2f}, {52.7f, 61.9f}, cOpaque, 12.0f);
  outlined.outline = 3.0f;
  outlined.outlineColor = {0.1f, 0.1f, 0.1f, 1.0f};
  UiQuad translucentOutline = outlined;
  translucentOutline.outlineColor.a = 0.4f;
  UiQuad sprite = Box({0, 0}, {40, 60}, cOpaque);
  sprite.kind = UiQuad::Kind::Sprite;
  struct Case {
    const char* name;
    std::vector<UiQuad> quads;
    int occluders;
  };
  const std::vector<Case> cases = {
      {"a box", {Box({10.3f, 20.6f}, {45.2f, 70.1f}, cOpaque)}, 1},
      {"rounded and outlined", {outlined}, 1},
      {"its outline translucent", {translucentOutline}, 1},
      {"boxes side by side and overlapping",
       {Box({0, 10}, {30, 40}, cOpaque), Box({25, 30}, {60, 55}, cOpaque), Box({5, 70}, {50, 95}, cOpaque)},
       3},
      {"under translucent quads", {Box({0, 0}, {60, 50}, {1, 1, 1, 0.5f}), Box({10, 20}, {50, 80}, cOpaque)}, 1},
      // After another quad, so that it is no veil for the camera to take in.
      {"covering the whole screen", {Box({1, 1}, {9, 9}, {1, 1, 1, 0.5f}), Box({-5, -5}, {70, 110}, cOpaque)}, 1},
      {"not quite opaque", {Box({10, 20}, {50, 80}, {0.2f, 0.7f, 0.3f, 0.99f})}, 0},
      {"a textured quad", {sprite}, 0},
      {"too small to pay", {Box({20, 20}, {28, 28}, cOpaque)}, 0},
  };
  for (const Case& c : cases) ExpectOccluded(c.quads, c.occluders, c.name);
}

TEST_F(OccludedSceneTest, AVeilTakenIntoTheCamerasPassHidesNothing) {
  // An opaque veil is the camera's to draw: as the UI's first quad it is no longer drawn.
  const std::vector<UiQuad> quads = {Box({0, 0}, {cWidth, cHeight}, {0.9f, 0.5f, 0.1f, 1.0f})};
  const Frame folded = Render(quads, true);
  EXPECT_EQ(folded.stats.uiQuads, 0);
  EXPECT_EQ(folded.stats.occluders, 0);
  EXPECT_LE(MaxDifference(Render(quads, false).screen, folded.screen), 1);
}

TEST_F(OccludedSceneTest, OnlyTheCameraDrawingStraightOntoTheScreenIsLeftUndrawn) {
  const std::vector<UiQuad> quads = {Box({10, 20}, {50, 80}, cOpaque)};
  Camera& above = AddCamera({0, 0, 0, 0}, 1.0f, "Above");
  RunFrames(1);
  ExpectOccluded(quads, 1, "a second camera laid over the first");

  above.SetEnabled(false);
  camera->GetGameObject().AddComponent<InvertEffect>();
  RunFrames(1);
  ExpectOccluded(quads, 0, "an effect on the camera's image");
}

}  // namespace
}  // namespace tov::testing
