/*
 * Checks how the cube cloud is coloured, placed and turned. The fixture's Update runs the
 * component once and returns what it queued in the mesh pass, so colours and matrices can be read
 * without drawing; where spin or pixels matter, RunFrames drives the same component through the
 * runtime. The returned queue is one object that each Update refills, so a result to be compared
 * with a later one has to be copied.
 */
#include "src/effects/cubes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/graphics_device.h"
#include "engine/render/material.h"
#include "engine/render/mesh_pass.h"
#include "engine/scene/game_object.h"
#include "tests/support/render_fixture.h"

namespace tov::testing {
namespace {

class CubesTest : public RenderTest {
 protected:
  CubesTest() {
    WriteAsset("materials/Test/Plain.json", R"({"vectors": {"_Color": [0.5, 0.5, 0.5, 1]}})");
    cubes = &runtime->CreateObject("Cubes").AddComponent<Cubes>();
    cubes->mesh = MeshRef::FromAssetName(Runtime::Current().GetAssets(), "Cube");
    cubes->mat = MaterialRef::FromAssetName(Runtime::Current().GetAssets(), "materials/Test/Plain");
  }

  // This frame's submissions, after the cubes' Update (the renderer forgets them when it
  // has drawn them).
  const std::vector<MeshPass::Submission>& Update() {
    if (!started_) {
      cubes->Start();
      started_ = true;
    }
    // Empties the queue, so that it then holds this Update's cubes and not earlier ones as well.
    GraphicsDevice::Current()->Meshes().EndFrame();
    cubes->Update();
    return GraphicsDevice::Current()->Meshes().Queue();
  }

  static glm::vec3 Position(const MeshPass::Submission& s) { return glm::vec3(s.localToWorld[3]); }
  // The first column is the rotated x axis times the scale; rotation keeps its length, so the
  // length is the scale.
  static float Size(const MeshPass::Submission& s) { return glm::length(glm::vec3(s.localToWorld[0])); }

  Cubes* cubes;
  bool started_ = false;
};

TEST_F(CubesTest, EveryFifthCubeIsGreenAndOtherNinthsPink) {
  cubes->isAnim = false;
  const auto& drawn = Update();
  ASSERT_EQ(drawn.size(), 100u);
  const glm::vec4 green = glm::vec4(50, 255, 100, 255) / 255.0f;
  const glm::vec4 pink = glm::vec4(255, 50, 100, 255) / 255.0f;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    // The order matters for 0, 45 and 90, which divide by both 5 and 9: they are green, while 9 is
    // pink and 7 white.
    const glm::vec4 expected = i % 5 == 0 ? green : i % 9 == 0 ? pink : glm::vec4(1.0f);
    EXPECT_EQ(drawn[i].material->GetVector("_Color"), expected) << i;
    EXPECT_EQ(drawn[i].layer, 0);
    EXPECT_GE(Size(drawn[i]), 0.01f);
  }
  EXPECT_NE(drawn[45].material, drawn[9].material) << "45 is a multiple of 5 first";
  EXPECT_EQ(cubes->mat->GetVector("_Color"), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f))
      << "the template is copied, not changed";
}

TEST_F(CubesTest, NoCubesStillSpin) {
  cubes->num = 0;
  EXPECT_TRUE(Update().empty());
  cubes->num = -3;
  EXPECT_TRUE(Update().empty());
  RunFrames(2);
  EXPECT_EQ(Stats().meshes, 0);
  // 8 degrees a second about each axis: two frames at 60 per second turn it by about a third of a degree.
  const float turned = glm::degrees(glm::angle(cubes->GetGameObject().transform.localRotation));
  // Three equal small turns about perpendicular axes add up like a diagonal: 2 / 60 * 8 = 0.267
  // degrees each, times the root of 3 gives 0.46. The tolerance takes up what this approximation
  // leaves out.
  EXPECT_NEAR(turned, 2.0f / 60.0f * 8.0f * std::sqrt(3.0f), 0.02f);
}

TEST_F(CubesTest, TheCloudTurnsWithTheObjectButStaysAtTheOrigin) {
  cubes->isAnim = false;
  const std::vector<MeshPass::Submission> still = Update();
  GameObject& object = cubes->GetGameObject();
  // This offset and the scale below stay set for the rest of the test, so the turned positions
  // also show that the cloud rotates about the origin and not about x = 50.
  object.transform.localPosition = glm::vec3(50.0f, 0.0f, 0.0f);
  object.transform.localScale = glm::vec3(3.0f);
  const auto& moved = Update();
  for (std::size_t i = 0; i < still.size(); ++i) EXPECT_EQ(Position(moved[i]), Position(still[i]));

  const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  object.transform.localRotation = turn;
  const auto& turned = Update();
  for (std::size_t i = 0; i < still.size(); ++i) {
    const glm::vec3 expected = turn * Position(still[i]);
    EXPECT_NEAR(glm::distance(Position(turned[i]), expected), 0.0f, 1e-4f) << i;
    EXPECT_NEAR(Size(turned[i]), Size(still[i]), 1e-5f) << "the object's scale plays no part";
  }
}

TEST_F(CubesTest, PlacementDependsOnTheIndexAndOrientationOnTheCountToo) {
  cubes->isAnim = false;
  const std::vector<MeshPass::Submission> hundred = Update();
  cubes->num = 50;
  const auto& fifty = Update();
  ASSERT_EQ(fifty.size(), 50u);
  EXPECT_EQ(Position(fifty[7]), Position(hundred[7]));
  EXPECT_EQ(Size(fifty[7]), Size(hundred[7]));
  // Position and size are equal, so the matrices can differ only in rotation.
  EXPECT_NE(fifty[7].localToWorld, hundred[7].localToWorld) << "turned by x / num";
}

TEST_F(CubesTest, TheyReachTheScreen) {
  auto& camera = runtime->CreateObject("Camera").AddComponent<Camera>();
  camera.GetGameObject().transform.localPosition = glm::vec3(0.0f, 0.0f, -40.0f);
  camera.orthographic = false;
  camera.backgroundColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  RunFrames(2);
  EXPECT_EQ(Stats().meshes, 100);
  int lit = 0;
  // The tints all contain green (pink has 50 of 255) and the background has none, so green alone
  // marks a cube's pixel.
  for (int y = 0; y < cHeight; ++y)
    for (int x = 0; x < cWidth; ++x) lit += ScreenAt(x, y).g > 0 ? 1 : 0;
  EXPECT_GT(lit, 100);
}

TEST_F(CubesTest, AMissingMaterialIsLoggedAndNothingIsDrawn) {
  cubes->mat = MaterialRef();
  EXPECT_TRUE(Update().empty());
  // Start and Update together log the missing material just once.
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].find("Cubes Cubes: mat is none"), std::string::npos) << Log::Lines()[0];
}

}  // namespace
}  // namespace tov::testing
