// The real scenes drawn the way a phone pays for them: the same pictures as the copying
// path (every camera through an image of its own, every effect into a target of its own,
// none skipped, a veil drawn as its quad), and no more full-screen passes or pooled
// targets than the work needs.
#include <gtest/gtest.h>

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/render/graphics_device.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "src/game.h"
#include "src/game/card_preview.h"
#include "src/game/mind_image_filter.h"
#include "tests/src/effects/effect_render_fixture.h"

namespace tov::testing {
namespace {

struct SceneFrame {
  std::string name;
  std::string scene;
  int frames;
  std::function<void(Runtime&)> prepare;  // after the scene's first frame
  glm::ivec2 screen{108, 192};
  // UI quads the camera's pass takes in (a veil, engine/render/detail/screen_veil.h). Each
  // blend rounds to bytes, and the veil no longer scales down the rounding of the blends
  // below it: most pixels stay within a step, a few where several translucent edges
  // overlap differ by two or three.
  int veils = 0;
  // Opaque UI boxes the camera's pass leaves the scene undrawn under
  // (engine/render/detail/screen_occluders.h): the same screen to the bit.
  int occluders = 0;
  friend void PrintTo(const SceneFrame& s, std::ostream* out) { *out << s.name; }
};

struct Drawn {
  Pixels screen;
  RenderStats stats;
  std::size_t pooled = 0;  // pool targets alive after the last frame
};

// Each run boots a runtime of its own with the same seed, so both paths see the same frames.
Drawn Draw(const SceneFrame& c, bool elision) {
  Log::SetCapture(true);
  Log::Clear();
  Random::Seed(18);
  HeadlessPlatform platform;
  platform.SetSystemLanguage(SystemLanguage::English);
  platform.SetScreenSize(c.screen);
  if (!platform.EnableGraphics()) {
    ADD_FAILURE() << "no GL context through EGL";
    return {};
  }
  Runtime runtime(platform, TOVENRA_ASSET_DIR);
  RegisterGame(runtime);
  runtime.GetRenderer()->SetElision(elision);
  runtime.Boot(c.scene);
  runtime.RunFrame();
  if (c.prepare) c.prepare(runtime);
  for (int i = 1; i < c.frames; ++i) runtime.RunFrame();
  for (const std::string& line : Log::Lines())
    EXPECT_EQ(line.find("rror"), std::string::npos) << c.name << ": " << line;
  return {runtime.GetRenderer()->ReadScreen(), runtime.GetRenderer()->LastFrameStats(),
          GraphicsDevice::Current()->Pool().Alive()};
}

// The title without its veil, so that leaving the wall undrawn under the logo and the
// buttons is the only difference the frames can show.
void Unveiled(Runtime& runtime) { runtime.Find("Canvas/Veil")->SetActive(false); }

std::function<void(Runtime&)> Preview(float distortion) {
  return [distortion](Runtime& runtime) { runtime.FindObjectOfType<CardPreview>()->distortion = distortion; };
}

// The answer revealed at `distortion`: from there it only decays.
std::function<void(Runtime&)> Revealed(float distortion) {
  return [distortion](Runtime& runtime) {
    MindImageFilter* filter = runtime.FindObjectOfType<MindImageFilter>();
    filter->shookValue = distortion;
    filter->isShowFace = true;
  };
}

const std::vector<SceneFrame>& Scenes() {
  static const std::vector<SceneFrame> scenes = {
      {"MainGameAt100", "MainGame", 30, nullptr},
      {"MainGameRevealedFrom50", "MainGame", 3, Revealed(50.0f)},
      {"MainGameRevealed", "MainGame", 3, Revealed(0.0f)},
      {"CardPreviewAt100", "CardPreview", 3, Preview(100.0f)},
      {"CardPreviewAt50", "CardPreview", 3, Preview(50.0f)},
      {"CardPreviewAt0", "CardPreview", 3, Preview(0.0f)},
      {"TitleWall", "Title", 260, nullptr, {108, 192}, 1, 5},
      // A phone's size, where the wall's atlas is sampled from its level 0 only.
      {"TitleWallOnAPhone", "Title", 3, nullptr, {1080, 1920}, 1, 5},
      {"TitleWallOnASmallPhone", "Title", 3, nullptr, {540, 960}, 1, 5},
      {"TitleWallInLandscape", "Title", 3, nullptr, {960, 540}, 1, 5},
      {"TitleWallUnveiledOnAPhone", "Title", 3, Unveiled, {1080, 1920}, 0, 5},
      {"TitleWallUnveiledOnASmallPhone", "Title", 3, Unveiled, {540, 960}, 0, 5},
      {"EffectMixerEarly", "EffectMixer", 200, nullptr},
      {"EffectMixerLater", "EffectMixer", 400, nullptr},
      {"EffectChain", "EffectChain", 3, nullptr},
      {"Cubes", "Cubes", 5, nullptr},
  };
  return scenes;
}

class SceneFramesTest : public ::testing::TestWithParam<SceneFrame> {};

TEST_P(SceneFramesTest, LooksExactlyAsTheCopyingPathDrewIt) {
  const Drawn copying = Draw(GetParam(), false);
  const Drawn elided = Draw(GetParam(), true);
  ASSERT_EQ(copying.screen.size(), elided.screen.size());
  ASSERT_FALSE(elided.screen.empty());
  if (GetParam().veils == 0) {
    EXPECT_EQ(MaxDifference(copying.screen, elided.screen), 0);
  } else {
    EXPECT_LE(MaxDifference(copying.screen, elided.screen), 3);
    EXPECT_LT(ChangedShare(copying.screen, elided.screen, 1), 0.01) << "of pixels more than a step apart";
  }
  EXPECT_EQ(elided.stats.uiQuads, copying.stats.uiQuads - GetParam().veils);
  EXPECT_EQ(elided.stats.occluders, GetParam().occluders);
  EXPECT_LE(elided.stats.blits, copying.stats.blits);
  EXPECT_EQ(elided.stats.temporariesInUse, 0u);
}

INSTANTIATE_TEST_SUITE_P(RealScenes, SceneFramesTest, ::testing::ValuesIn(Scenes()),
                         [](const auto& tested) { return tested.param.name; });

// Twist and both blur passes while distorted; nothing once the face is clear.
TEST(ScenePassesTest, TheGamesCameraPaysOnlyForTheWorkItsDistortionNeeds) {
  struct Case {
    const char* name;
    int mostBlits;
  };
  const std::vector<Case> cases = {{"MainGameAt100", 3},
                                   {"MainGameRevealed", 1},
                                   {"CardPreviewAt100", 3},
                                   {"CardPreviewAt50", 3},
                                   {"CardPreviewAt0", 1}};
  for (const Case& c : cases) {
    const auto it =
        std::find_if(Scenes().begin(), Scenes().end(), [&](const SceneFrame& s) { return s.name == c.name; });
    ASSERT_NE(it, Scenes().end());
    const Drawn drawn = Draw(*it, true);
    EXPECT_LE(drawn.stats.blits, c.mostBlits) << c.name;
    EXPECT_LE(drawn.pooled, 2u) << c.name << ": pooled full-screen targets alive";
  }
}

}  // namespace
}  // namespace tov::testing
