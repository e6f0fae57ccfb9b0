// The demo scenes run headless, drawn and undrawn, without a logged error.
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "src/effects/cubes.h"
#include "src/effects/effect_mixer.h"
#include "tests/support/runtime_fixture.h"

namespace tov::testing {
namespace {

// The parameter says whether graphics are on. Without them the same scenes must run too, but there
// are no drawing figures to check.
class DemoScenesTest : public ::testing::TestWithParam<bool> {
 protected:
  // Order matters: the screen size and graphics are set before the runtime is built on the
  // platform, and the game is registered before a scene loads.
  DemoScenesTest() {
    Log::SetCapture(true);
    Log::Clear();
    platform.SetScreenSize({180, 320});
    if (GetParam()) platform.EnableGraphics();
    runtime = std::make_unique<Runtime>(platform, TOVENRA_ASSET_DIR);
    RegisterGame(*runtime);
  }

  void Run(const std::string& scene, int frames) {
    runtime->LoadSceneNow(scene);
    for (int i = 0; i < frames; ++i) runtime->RunFrame();
    // "rror" matches both "Error" and "error".
    for (const std::string& line : Log::Lines())
      EXPECT_EQ(line.find("rror"), std::string::npos) << scene << ": " << line;
  }

  // Declared before the runtime, which is built on it, and so destroyed after it.
  HeadlessPlatform platform;
  std::unique_ptr<Runtime> runtime;
};

TEST_P(DemoScenesTest, TheMixerMixesOverThePortrait) {
  Run("EffectMixer", 200);
  EXPECT_NE(runtime->FindObjectOfType<EffectMixer>(), nullptr);
  if (GetParam()) {
    EXPECT_GT(runtime->GetRenderer()->LastFrameStats().sprites, 0);
  }
}

TEST_P(DemoScenesTest, TheCubesAreDrawnUnderTheDrawingEffect) {
  Run("Cubes", 5);
  if (GetParam()) {
    EXPECT_EQ(runtime->GetRenderer()->LastFrameStats().meshes, 100);
    // Every temporary render target taken during the frame has been given back.
    EXPECT_EQ(runtime->GetRenderer()->LastFrameStats().temporariesInUse, 0u);
  }
}

TEST_P(DemoScenesTest, TheChainRunsItsMaterials) {
  Run("EffectChain", 3);
  if (GetParam()) {
    EXPECT_EQ(runtime->GetRenderer()->LastFrameStats().blits, 3) << "three passes, the last onto the screen";
  }
}

INSTANTIATE_TEST_SUITE_P(DrawnAndNot, DemoScenesTest, ::testing::Bool());

}  // namespace
}  // namespace tov::testing
