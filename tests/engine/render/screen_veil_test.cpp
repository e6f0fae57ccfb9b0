// A veil first in the UI, taken into the lone camera's pass: the same screen as the quad
// drawn over the finished scene (within a step of rounding), and only where the rule holds.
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

const glm::vec4 cVeil{0.9f, 0.5f, 0.1f, 0.28f};

// The screen is 60x100 pixels, the camera 6x10 units: an opaque and a half-transparent
// sprite over a background, the veil, then a small box over it.
class ScreenVeilTest : public UiOverSceneTest {
 protected:
  void SetUp() override {
    UiOverSceneTest::SetUp();
    WriteCellAtlas("cells", {{1, 0, 0, 1}, {0, 0.6f, 1, 0.5f}}, 20);
    camera = &AddCamera({0.2f, 0.4f, 0.6f, 1.0f});
    AddSprite("cells/cell0", {-2, 0, 0});  // pixels 0..20 across, 40..60 down
    AddSprite("cells/cell1", {1, 0, 0});   // 30..50 across
    RunFrames(1);
  }

  void AddSprite(const std::string& sprite, glm::vec3 position) {
    GameObject& object = runtime->CreateObject("Sprite");
    object.transform.localPosition = position;
    object.AddComponent<SpriteRenderer>().sprite = SpriteRef::FromAssetName(runtime->GetAssets(), sprite);
  }

  // Draws `quads` as the UI over the scene both ways: whether the camera took the first one
  // in, and the screens no more than a step apart.
  void ExpectTaken(const std::vector<UiQuad>& quads, bool taken, const std::string& what) {
    const Frame drawn = Render(quads, false);
    const Frame folded = Render(quads, true);
    EXPECT_EQ(drawn.stats.uiQuads, static_cast<int>(quads.size())) << what;
    EXPECT_EQ(folded.stats.uiQuads, drawn.stats.uiQuads - (taken ? 1 : 0)) << what;
    EXPECT_LE(MaxDifference(drawn.screen, folded.screen), 1) << what;
  }
};

TEST_F(ScreenVeilTest, OnlyAFlatBoxCoveringTheWholeScreenFirstIsTaken) {
  const UiQuad veil = Box({0, 0}, {cWidth, cHeight}, cVeil);
  const UiQuad badge = Box({10, 10}, {30, 20}, {0, 1, 0, 0.8f});
  struct Case {
    const char* name;
    std::function<void(UiQuad&)> change;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"the screen exactly", [](UiQuad&) {}, true},
      {"reaching beyond the screen",
       [](UiQuad& q) {
         q = Box({-50, -5}, {cWidth + 50, cHeight + 1}, q.color);
       },
       true},
      {"opaque", [](UiQuad& q) { q.color.a = 1.0f; }, true},
      {"a pixel short on the right", [](UiQuad& q) { q.max.x -= 1.0f; }, false},
      {"half a pixel short at the top", [](UiQuad& q) { q.min.y = 0.5f; }, false},
      {"rounded", [](UiQuad& q) { q.radius = 4.0f; }, false},
      {"outlined", [](UiQuad& q) { q.outline = 2.0f; }, false},
      {"textured", [](UiQuad& q) { q.kind = UiQuad::Kind::Sprite; }, false},
  };
  for (const Case& c : cases) {
    UiQuad changed = veil;
    c.change(changed);
    ExpectTaken({changed, badge}, c.taken, c.name);
  }
  ExpectTaken({badge, veil}, false, "second in the UI");
  ExpectTaken({veil}, true, "the whole UI");
}

TEST_F(ScreenVeilTest, TheVeilShowsOverTheSceneAsItsQuadWould) {
  const Frame folded = Render({Box({0, 0}, {cWidth, cHeight}, cVeil)}, true);
  ASSERT_EQ(folded.stats.uiQuads, 0);
  auto at = [&](int x, int y) {
    const std::uint8_t* p = &folded.screen[(static_cast<std::size_t>(y) * cWidth + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
  };
  auto veiled = [](glm::vec3 c) { return ToRgba({c * (1.0f - cVeil.a) + glm::vec3(cVeil) * cVeil.a, 1.0f}); };
  const glm::vec3 background(0.2f, 0.4f, 0.6f);
  EXPECT_TRUE(Near(at(2, 2), veiled(background))) << "the background";
  EXPECT_TRUE(Near(at(10, 50), veiled({1, 0, 0}))) << "the opaque sprite";
  EXPECT_TRUE(Near(at(40, 50), veiled(glm::mix(background, glm::vec3(0, 0.6f, 1), 0.5f))))
      << "the half-transparent sprite";
}

TEST_F(ScreenVeilTest, ACameraThatCannotDrawItsSceneOntoTheScreenAloneLeavesTheVeilToTheUi) {
  const std::vector<UiQuad> quads = {Box({0, 0}, {cWidth, cHeight}, cVeil)};
  Camera& above = AddCamera({0, 0, 0, 0}, 1.0f, "Above");
  RunFrames(1);
  ExpectTaken(quads, false, "a second camera laid over the first");

  above.SetEnabled(false);
  camera->GetGameObject().AddComponent<InvertEffect>();
  RunFrames(1);
  ExpectTaken(quads, false, "an effect on the camera's image");
}

}  // namespace
}  // namespace tov::testing
