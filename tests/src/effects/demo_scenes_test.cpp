// The demo scenes run headless, drawn and undrawn, without a logged error.
#include "engine/gui/null_gui.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "src/effects/cubes.h"
#include "src/effects/effect_mixer.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/temp_dir.h"

namespace tov::testing {
namespace {

// The parameter says whether graphics are enabled; false runs the same scenes undrawn.
class DemoScenesTest : public ::testing::TestWithParam<bool> {
 protected:
  DemoScenesTest() {
    // Capture starts before the runtime is built, so that errors logged during its construction
    // count too.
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
    // "rror" matches both "Error" and "error". The log is not cleared here, so lines from the
    // constructor are checked as well.
    for (const std::string& line : Log::Lines())
      EXPECT_EQ(line.find("rror"), std::string::npos) << scene << ": " << line;
  }

  // Declared before runtime and so destroyed after it, since the runtime is built on this
  // platform.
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
    // A temporary still in use after the frame would mean that one was taken and not given back.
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

// The browser's bundle leaves the debug panels' images out (app/CMakeLists.txt), and its
// panels draw nothing: the mixer must start and draw there all the same.
TEST(DemoScenesBundleTest, TheMixerRunsWithoutThePanelsImages) {
  const std::filesystem::path bundle = TestTempDir("bundle");
  // Clears what an earlier run may have left, since making a link fails where the name exists.
  std::filesystem::remove_all(bundle);
  std::filesystem::create_directories(bundle / "textures");
  const std::filesystem::path real = TOVENRA_ASSET_DIR;
  // Links everything except textures, which has to be a real directory so that its gui entry can
  // be left out below.
  for (const auto& entry : std::filesystem::directory_iterator(real)) {
    if (entry.path().filename() != "textures")
      std::filesystem::create_directory_symlink(entry.path(), bundle / entry.path().filename());
  }
  for (const auto& entry : std::filesystem::directory_iterator(real / "textures")) {
    if (entry.path().filename() == "gui") continue;
    if (entry.is_directory()) {
      std::filesystem::create_directory_symlink(entry.path(), bundle / "textures" / entry.path().filename());
    } else {
      std::filesystem::create_symlink(entry.path(), bundle / "textures" / entry.path().filename());
    }
  }
  Log::SetCapture(true);
  Log::Clear();
  HeadlessPlatform platform;
  platform.SetScreenSize({90, 160});
  platform.EnableGraphics();
  {
    // The inner scope destroys the runtime before the log is read and the bundle removed, so lines
    // from its shutdown are checked too.
    Runtime runtime(platform, bundle);
    RegisterGame(runtime);
    // Set before Boot, so that the first scene already starts with the GUI that draws nothing.
    runtime.SetGui(std::make_unique<NullGui>());
    runtime.Boot("EffectMixer");
    for (int i = 0; i < 30; ++i) runtime.RunFrame();
    ASSERT_NE(runtime.GetRenderer(), nullptr);
    EXPECT_GT(runtime.GetRenderer()->LastFrameStats().sprites, 0);
  }
  for (const std::string& line : Log::Lines()) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
  // Removes the links themselves; remove_all does not follow them into the real assets.
  std::filesystem::remove_all(bundle);
}

}  // namespace
}  // namespace tov::testing
