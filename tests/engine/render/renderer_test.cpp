// The render step of the frame, drawn offscreen and read back: cameras, sprite order and
// batching, and the image pass of effect components.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/automation/dump.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registration.h"
#include "engine/scene/game_object.h"
#include "tests/support/render_fixture.h"

namespace tov::testing {
namespace {

// Runs a test shader over the camera's image, remembering the middle of what it was given.
class ShaderEffect : public Component {
 public:
  std::string shaderName;
  template <class V>
  void fields(V& v) {
    v("shaderName", shaderName);
  }
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
    // The shader is looked up at the first image pass and then kept, so shaderName has to be set
    // before the first frame that runs the effect; a later change of name has no effect.
    if (!material) material = std::make_unique<Material>(Shader::Find(Runtime::Current().GetAssets(), shaderName));
    // The pixel is taken from the source, before this effect's own passes, so a test can tell what
    // the effect was handed apart from what it made of it.
    seen = PixelAt(source, source.Width() / 2, source.Height() / 2);
    Graphics::BlitAllPasses(source, destination, *material);
  }
  std::unique_ptr<Material> material;
  // No colour channel is negative, so a value still at -1 proves that the image pass did not run.
  Rgba seen{-1, -1, -1, -1};
};

// Takes a temporary and throws before giving it back.
class ThrowingEffect : public Component {
 public:
  template <class V>
  void fields(V&) {}
  void OnRenderImage(RenderTexture& source, RenderTexture&) override {
    // The temporary is dropped without being released, which leaves it to the renderer to take it
    // back. The tests check this through temporariesInUse.
    Graphics::GetTemporary(source.Width(), source.Height());
    throw std::runtime_error("the effect broke");
  }
};

const glm::vec4 cRed{1, 0, 0, 1};
const glm::vec4 cGreen{0, 1, 0, 1};
const glm::vec4 cBlue{0, 0, 1, 1};
const glm::vec4 cBackground{0.2f, 0.4f, 0.6f, 1.0f};

// The screen is 60x100 pixels; the cameras see 6x10 units, 10 pixels to a unit, and the
// cells of the test atlases are one unit square.
class RendererTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ComponentRegistry::Register<ShaderEffect>("ShaderEffect");
    ComponentRegistry::Register<ThrowingEffect>("ThrowingEffect");
    // The position in the list gives the sprite its name: cells/cell0 is red, cells/cell1 green
    // and cells/cell2 blue.
    WriteCellAtlas("cells", {cRed, cGreen, cBlue});
    WriteAsset("shaders/Test/Invert.glsl",
               "#pass\nvoid main() { vec4 c = texture(_MainTex, vUv); fragColor = vec4(1.0 - c.rgb, c.a); }\n");
  }

  SpriteRenderer& AddSprite(const std::string& sprite, glm::vec3 position, int sortingOrder = 0,
                            GameObject* parent = nullptr) {
    GameObject& object = runtime->CreateObject("Sprite");
    if (parent) object.SetParent(parent);
    // The position is local. For a sprite with a parent the two add up, so moving the parent alone
    // can change the sprite's place in the drawing order.
    object.transform.localPosition = position;
    SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = SpriteRef::FromAssetName(Runtime::Current().GetAssets(), sprite);
    renderer.sortingOrder = sortingOrder;
    return renderer;
  }

  // The screen pixel holding the world point (x, y) for a camera at the origin.
  Rgba At(float x, float y) const {
    // Screen rows count downwards while world y counts upwards, hence 5 - y. The point (1, 2)
    // lands on column 40, row 30. The camera's view spans x -3 to 3 and y -5 to 5; points outside
    // it have no pixel.
    return ScreenAt(static_cast<int>((x + 3.0f) * 10.0f), static_cast<int>((5.0f - y) * 10.0f));
  }
};

TEST_F(RendererTest, ACameraClearsToItsBackgroundAndPlacesSpritesByPivotAndScale) {
  AddCamera(cBackground);
  AddSprite("cells/cell0", {1.0f, 2.0f, 0.0f});  // pivot at its centre: x 0.5..1.5, y 1.5..2.5
  SpriteRenderer& scaled = AddSprite("cells/cell2", {-1.5f, -2.0f, 0.0f});
  scaled.GetGameObject().transform.localScale = {2.0f, 1.0f, 1.0f};  // x -2.5..-0.5
  RunFrames(1);

  // The probes lie 0.15 units, or 1.5 pixels, to either side of an edge: 1.35 is inside the edge
  // at 1.5 and 1.65 is outside. A wrong pivot or scale would move the edge past one of them.
  EXPECT_TRUE(Near(At(1.0f, 2.0f), ToRgba(cRed)));
  EXPECT_TRUE(Near(At(1.35f, 1.65f), ToRgba(cRed)));
  EXPECT_TRUE(Near(At(1.65f, 2.0f), ToRgba(cBackground)));
  EXPECT_TRUE(Near(At(1.0f, 2.65f), ToRgba(cBackground)));
  EXPECT_TRUE(Near(At(-2.35f, -2.0f), ToRgba(cBlue)));
  EXPECT_TRUE(Near(At(-0.65f, -2.0f), ToRgba(cBlue)));
  EXPECT_TRUE(Near(At(-2.65f, -2.0f), ToRgba(cBackground)));
  EXPECT_EQ(Stats().sprites, 2);
  // Red and blue are cells of the same atlas, so both sprites fit into one batch.
  EXPECT_EQ(Stats().drawCalls, 1);
}

TEST_F(RendererTest, SpritesAreDrawnFarToNearThenBySortingOrderThenInCreationOrder) {
  AddCamera(cBackground);
  // Red is made first, green second, both on the same spot; each case has its own column.
  struct Case {
    const char* what;
    // The camera looks towards growing z, so the smaller z is the nearer one. In the last case red
    // has order 5 but lies at z 1 behind green at 0, and green still wins.
    float redZ, greenZ;
    int redOrder, greenOrder;
    glm::vec4 onTop;
  };
  const std::vector<Case> cases = {
      {"a tie: the later one on top", 0, 0, 0, 0, cGreen},
      {"nearer on top", -1, 0, 0, 0, cRed},
      {"farther below", 0, 2, 0, 0, cRed},
      {"the higher order on top", 0, 0, 1, 0, cRed},
      {"z before order", 1, 0, 5, 0, cGreen},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The cases stand at x -2.5, -1.5 and so on up to 1.5. Cells are one unit wide, so
    // neighbouring cases touch without overlapping and one frame can show them all.
    const float x = -2.5f + static_cast<float>(i);
    AddSprite("cells/cell0", {x, 0.0f, cases[i].redZ}, cases[i].redOrder);
    AddSprite("cells/cell1", {x, 0.0f, cases[i].greenZ}, cases[i].greenOrder);
  }
  RunFrames(1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_TRUE(Near(At(-2.5f + static_cast<float>(i), 0.0f), ToRgba(cases[i].onTop)));
  }
}

TEST_F(RendererTest, TheOrderFollowsEveryChangeBetweenFrames) {
  // The renderer keeps the last frame's order: each change must still reach the screen.
  AddCamera(cBackground);
  GameObject& holder = runtime->CreateObject("Holder");
  SpriteRenderer& red = AddSprite("cells/cell0", {0.0f, 0.0f, 0.0f}, 0, &holder);
  SpriteRenderer& green = AddSprite("cells/cell1", {0.0f, 0.0f, 0.0f});
  RunFrames(1);
  ASSERT_TRUE(Near(At(0.0f, 0.0f), ToRgba(cGreen))) << "a tie: the later one on top";

  struct Step {
    const char* what;
    std::function<void()> change;
    glm::vec4 onTop;
  };
  // Set by the step that adds the sprite, and dereferenced by the steps after it. The lambdas
  // capture the pointer by reference, so they see the value it has when they run.
  SpriteRenderer* blue = nullptr;
  // The steps build on each other and can't be reordered freely. Red's world z is its own -1 plus
  // the parent's: -1 at first, then 1 with the parent at 2, which puts it behind green at 0. With
  // the parent at 1 it is 0, a tie that red's order of 9 decides, until green gets 9 as well and
  // wins by being made later.
  const std::vector<Step> steps = {
      {"red brought nearer", [&] { red.GetGameObject().transform.localPosition.z = -1.0f; }, cRed},
      {"its parent moved back behind green", [&] { holder.transform.localPosition.z = 2.0f; }, cGreen},
      {"red's order raised does not beat z", [&] { red.sortingOrder = 9; }, cGreen},
      {"its parent moved level again", [&] { holder.transform.localPosition.z = 1.0f; }, cRed},
      {"green given red's order, made later", [&] { green.sortingOrder = 9; }, cGreen},
      {"a sprite added on top",
       [&] {
         // At z -5 blue is nearer than both others, so its sorting order of 0 does not matter
         // against their 9.
         blue = &AddSprite("cells/cell2", {0.0f, 0.0f, -5.0f});
       },
       cBlue},
      {"its picture changed",
       [&] { blue->sprite = SpriteRef::FromAssetName(Runtime::Current().GetAssets(), "cells/cell0"); }, cRed},
      {"it moved away", [&] { blue->GetGameObject().transform.localPosition.x = 2.0f; }, cGreen},
      {"green turned off", [&] { green.GetGameObject().SetActive(false); }, cRed},
      {"green back on top", [&] { green.GetGameObject().SetActive(true); }, cGreen},
      {"green off, lowered meanwhile",
       [&] {
         // The order is lowered while green is inactive. When green comes back, its new order of 0
         // must count against red's 9, not the one it had when it was last drawn.
         green.GetGameObject().SetActive(false);
         green.sortingOrder = 0;
       },
       cRed},
      {"green back below red", [&] { green.GetGameObject().SetActive(true); }, cRed},
      {"green removed", [&] { runtime->Destroy(green.GetGameObject()); }, cRed},
      {"red hidden", [&] { red.SetEnabled(false); }, cBackground},
  };
  for (const Step& step : steps) {
    step.change();
    RunFrames(2);  // a destruction lands at the end of the frame
    EXPECT_TRUE(Near(At(0.0f, 0.0f), ToRgba(step.onTop))) << step.what;
  }
  // Its picture was changed to the red cell before it moved, so red is what shows at x 2.
  EXPECT_TRUE(Near(At(2.0f, 0.0f), ToRgba(cRed))) << "the moved sprite at its new place";
}

TEST_F(RendererTest, OnlyActiveEnabledRenderersWithASpriteAreDrawn) {
  AddCamera(cBackground);
  // The four sprites stand one unit apart, so each pixel probed below belongs to one of them and
  // shows whether that one was drawn.
  SpriteRenderer& shown = AddSprite("cells/cell0", {-2.0f, 0.0f, 0.0f});
  AddSprite("cells/cell0", {-1.0f, 0.0f, 0.0f}).SetEnabled(false);
  AddSprite("cells/cell0", {0.0f, 0.0f, 0.0f}).GetGameObject().SetActive(false);
  // The renderer stays active and enabled here; an empty sprite reference is enough to leave it
  // out of the count too.
  AddSprite("cells/cell0", {1.0f, 0.0f, 0.0f}).sprite = SpriteRef();
  RunFrames(1);
  EXPECT_EQ(Stats().sprites, 1);
  EXPECT_TRUE(Near(At(-2.0f, 0.0f), ToRgba(cRed)));
  for (float x : {-1.0f, 0.0f, 1.0f}) EXPECT_TRUE(Near(At(x, 0.0f), ToRgba(cBackground))) << x;

  shown.GetGameObject().SetActive(false);
  RunFrames(1);
  EXPECT_EQ(Stats().sprites, 0);
  EXPECT_TRUE(Near(At(-2.0f, 0.0f), ToRgba(cBackground)));
}

TEST_F(RendererTest, AScreenOfPortraitsFromOneAtlasIsOneDrawCall) {
  constexpr int cPortraits = 686;
  constexpr int cParts = 6;
  WriteCellAtlas("parts", {cRed, cGreen, cBlue, cRed, cGreen, cBlue});
  AddCamera(cBackground);
  for (int p = 0; p < cPortraits; ++p) {
    GameObject& portrait = runtime->CreateObject("Portrait" + std::to_string(p));
    // The portraits fill a grid of 7 columns and 10 rows and then start over, so up to ten of them
    // share a spot. The one with p = 38 is among those at the origin, where the pixel is probed.
    portrait.transform.localPosition = {static_cast<float>(p % 7) - 3.0f, static_cast<float>(p / 7 % 10) - 5.0f, 0};
    for (int part = 0; part < cParts; ++part)
      AddSprite("parts/cell" + std::to_string(part), {0, 0, 0}, part, &portrait);
  }
  RunFrames(2);
  EXPECT_EQ(Stats().sprites, cPortraits * cParts);
  EXPECT_EQ(Stats().drawCalls, 1);
  // Every part has z 0, so sorting goes by part number across all portraits: all the cell0 sprites
  // come first and all the cell5 sprites, which are blue, last.
  EXPECT_TRUE(Near(At(0.0f, 0.0f), ToRgba(cBlue))) << "the highest sorting order on top";
}

TEST_F(RendererTest, EachRunOfSpritesSharingATextureIsOneDrawCall) {
  WriteCellAtlas("other", {cGreen});
  AddCamera(cBackground);
  AddSprite("cells/cell0", {-2, 0, 0}, 0);
  AddSprite("cells/cell1", {-1, 0, 0}, 1);
  AddSprite("other/cell0", {0, 0, 0}, 2);
  AddSprite("cells/cell2", {1, 0, 0}, 3);
  RunFrames(1);
  // The runs are cell0 with cell1, then the other atlas, then cell2. The last can't join the first
  // although they share a texture, because that would draw it before the sprite of order 2.
  EXPECT_EQ(Stats().drawCalls, 3);
  EXPECT_EQ(Stats().sprites, 4);
}

TEST_F(RendererTest, ASpriteShownAgainDrawsWithItsOwnTexture) {
  // Hidden while the order was built, green lies in the run of the atlas below it.
  WriteCellAtlas("other", {cBlue});
  AddCamera(cBackground);
  AddSprite("other/cell0", {0, 0, 0}, 0);
  SpriteRenderer& green = AddSprite("cells/cell1", {0, 0, 0}, 1);
  // Green is switched off before the first frame, so the drawing order is first built while it is
  // hidden.
  green.GetGameObject().SetActive(false);
  RunFrames(1);
  EXPECT_TRUE(Near(At(0.0f, 0.0f), ToRgba(cBlue)));
  EXPECT_EQ(Stats().sprites, 1);

  green.GetGameObject().SetActive(true);
  RunFrames(1);
  EXPECT_TRUE(Near(At(0.0f, 0.0f), ToRgba(cGreen)));
  EXPECT_EQ(Stats().sprites, 2);
  // Green's texture differs from blue's, so showing it must split the batch. Drawn within blue's
  // run it would sample the wrong atlas.
  EXPECT_EQ(Stats().drawCalls, 2);

  green.GetGameObject().SetActive(false);
  RunFrames(1);
  EXPECT_TRUE(Near(At(0.0f, 0.0f), ToRgba(cBlue)));
  EXPECT_EQ(Stats().sprites, 1);
}

TEST_F(RendererTest, CamerasDrawByDepthEachLaidOverTheOnesBefore) {
  // The lower camera has an opaque background and the upper one a fully transparent one, so the
  // order in which they are laid down shows wherever there is no sprite.
  Camera& below = AddCamera(cRed, 0.0f, "Below");
  Camera& above = AddCamera({0, 0, 0, 0}, 1.0f, "Above");  // a transparent background
  AddSprite("cells/cell1", {0, 0, 0});
  RunFrames(1);
  EXPECT_TRUE(Near(At(0.0f, 0.0f), ToRgba(cGreen)));
  EXPECT_TRUE(Near(At(2.0f, 3.0f), ToRgba(cRed))) << "the lower camera shows through";
  // There is one sprite, but each of the two cameras draws it.
  EXPECT_EQ(Stats().drawCalls, 2);

  above.depth = -1.0f;  // now drawn first, and the opaque one covers it
  RunFrames(1);
  EXPECT_TRUE(Near(At(2.0f, 3.0f), ToRgba(cRed)));
  EXPECT_TRUE(Near(At(0.0f, 0.0f), ToRgba(cGreen))) << "the opaque camera draws the sprite too";

  // One camera is disabled as a component and the other through its object; either way it must
  // stop drawing.
  below.SetEnabled(false);
  above.GetGameObject().SetActive(false);
  RunFrames(1);
  EXPECT_EQ(Stats().drawCalls, 0);
  EXPECT_TRUE(Near(At(0.0f, 0.0f), ToRgba({0, 0, 0, 1}))) << "no camera: the screen stays black";
}

TEST_F(RendererTest, AnImageEffectReceivesTheCamerasImageAndItsOutputReachesTheScreen) {
  Camera& camera = AddCamera(cBackground);
  auto& effect = camera.GetGameObject().AddComponent<ShaderEffect>();
  effect.shaderName = "Test/Invert";
  RunFrames(1);
  EXPECT_TRUE(Near(effect.seen, ToRgba(cBackground)));
  // Inverting the background of 0.2, 0.4, 0.6 gives 0.8, 0.6, 0.4; alpha is passed on unchanged.
  EXPECT_TRUE(Near(ScreenCentre(), ToRgba({0.8f, 0.6f, 0.4f, 1.0f})));
  EXPECT_EQ(Stats().temporariesInUse, 0u);
  EXPECT_EQ(Stats().blits, 1) << "the effect's pass, written onto the screen";

  // Disabling the effect must also bring back the direct path to the screen, which the blit count
  // of 0 shows.
  effect.SetEnabled(false);
  RunFrames(1);
  EXPECT_TRUE(Near(ScreenCentre(), ToRgba(cBackground)));
  EXPECT_EQ(Stats().blits, 0) << "without an effect the camera draws onto the screen";
}

TEST_F(RendererTest, ImageEffectsRunInComponentOrderEachReadingThePreviousOutput) {
  WriteAsset("shaders/Test/AddHalfRed.glsl",
             "#pass\nvoid main() { fragColor = texture(_MainTex, vUv) + vec4(0.5, 0.0, 0.0, 0.0); }\n");
  WriteAsset("shaders/Test/RedToGreen.glsl",
             "#pass\nvoid main() { vec4 c = texture(_MainTex, vUv); fragColor = vec4(0.0, c.r, c.b, 1.0); }\n");
  struct Case {
    std::vector<std::string> effects;
    glm::vec4 expected;
  };
  // Starting from black, adding half red and then moving red to green gives (0, 0.5, 0). The other
  // way round, green receives a red of 0 and the half red is added last, giving (0.5, 0, 0). The
  // third case inverts the first result to (1, 0.5, 1).
  const std::vector<Case> cases = {
      {{"Test/AddHalfRed", "Test/RedToGreen"}, {0.0f, 0.5f, 0.0f, 1.0f}},
      {{"Test/RedToGreen", "Test/AddHalfRed"}, {0.5f, 0.0f, 0.0f, 1.0f}},
      {{"Test/AddHalfRed", "Test/RedToGreen", "Test/Invert"}, {1.0f, 0.5f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effects.front());
    // Each case gets a camera of its own, so the effects of the case before are not in its chain.
    Camera& camera = AddCamera({0, 0, 0, 1});
    for (const std::string& name : c.effects) camera.GetGameObject().AddComponent<ShaderEffect>().shaderName = name;
    RunFrames(1);
    EXPECT_TRUE(Near(ScreenCentre(), ToRgba(c.expected)));
    EXPECT_EQ(Stats().temporariesInUse, 0u);
    runtime->Destroy(camera.GetGameObject());
    // The destruction takes effect at the end of a frame. Without this frame the old camera could
    // still draw alongside the next case's.
    RunFrames(1);
  }
}

TEST_F(RendererTest, AnEffectThatThrowsIsLoggedAndTheFrameGoesOnWithoutIt) {
  Camera& camera = AddCamera(cBackground);
  camera.GetGameObject().AddComponent<ThrowingEffect>();
  auto& after = camera.GetGameObject().AddComponent<ShaderEffect>();
  after.shaderName = "Test/Invert";
  // Two frames show that an effect which threw is called again in the next frame, hence the two
  // log lines expected below.
  RunFrames(2);
  int failures = 0;
  // Whole lines are compared, so changing the wording of the log message breaks this count.
  for (const std::string& line : Log::Lines())
    failures += line == "OnRenderImage of ThrowingEffect on \"Camera\" threw: the effect broke";
  EXPECT_EQ(failures, 2) << ::testing::PrintToString(Log::Lines());
  EXPECT_TRUE(Near(after.seen, ToRgba(cBackground))) << "the next effect reads the camera's image";
  EXPECT_TRUE(Near(ScreenCentre(), ToRgba({0.8f, 0.6f, 0.4f, 1.0f})));
  EXPECT_EQ(Stats().temporariesInUse, 0u) << "what the throwing effect took is given back";
}

TEST_F(RendererTest, ALastEffectThatThrowsOntoTheScreenLeavesThePreviousOutputThere) {
  Camera& camera = AddCamera(cBackground);
  camera.GetGameObject().AddComponent<ShaderEffect>().shaderName = "Test/Invert";
  // Added last, the throwing effect is the one whose output would be the screen. It fails before
  // writing anything, so the inverted image has to get there without it.
  camera.GetGameObject().AddComponent<ThrowingEffect>();
  RunFrames(1);
  EXPECT_TRUE(Near(ScreenCentre(), ToRgba({0.8f, 0.6f, 0.4f, 1.0f})));
  EXPECT_EQ(Stats().temporariesInUse, 0u);
}

TEST_F(RendererTest, WithDrawingOffAFrameRendersNothingAndTheScreenKeepsTheLastDrawnFrame) {
  Camera& camera = AddCamera(cRed);
  auto& effect = camera.GetGameObject().AddComponent<ShaderEffect>();
  effect.shaderName = "Test/Invert";
  RunFrames(1);
  // The new background must not show while drawing is off; it is first seen by the effect in the
  // frame after drawing is turned on again.
  camera.backgroundColor = cGreen;
  runtime->SetDrawing(false);
  // The frame drawn above already filled this in, so it is reset to make a further image pass
  // noticeable.
  effect.seen = {-1, -1, -1, -1};
  RunFrames(2);
  EXPECT_EQ(effect.seen, (Rgba{-1, -1, -1, -1})) << "the image pass did not run";
  EXPECT_TRUE(Near(ScreenCentre(), Rgba{0, 255, 255, 255})) << "the inverted red of the last drawn frame";
  runtime->SetDrawing(true);
  RunFrames(1);
  EXPECT_TRUE(Near(effect.seen, ToRgba(cGreen)));
}

TEST_F(RendererTest, TheDumpCarriesTheLastFramesRenderStats) {
  AddCamera(cBackground);
  AddSprite("cells/cell0", {0, 0, 0});
  AddSprite("cells/cell1", {1, 0, 0});
  RunFrames(1);
  // The whole object is compared, so a key that is added, dropped or renamed in the dump fails
  // here as much as a wrong number. The two sprites share an atlas and make one draw call.
  EXPECT_EQ(DumpRuntime(*runtime)["renderStats"], (nlohmann::json{{"drawCalls", 1},
                                                                  {"sprites", 2},
                                                                  {"blits", 0},
                                                                  {"meshes", 0},
                                                                  {"temporariesInUse", 0},
                                                                  {"uiDrawCalls", 0},
                                                                  {"uiQuads", 0}}));
}

}  // namespace
}  // namespace tov::testing
