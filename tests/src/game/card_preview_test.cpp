// The card preview scene: the command line's card, gender and distortion reach it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/sprite_renderer.h"
#include "engine/runtime/launch_options.h"
#include "engine/scene/game_object.h"
#include "src/effects/twist.h"
#include "src/game/boy_manager.h"
#include "tests/support/runtime_fixture.h"

namespace tov {
namespace {

class CardPreviewTest : public testing::GameAssetsTest {
 protected:
  // The scene needs the built portrait atlas, so a tree without it skips the test instead of
  // failing it.
  void SetUp() override {
    if (!std::filesystem::exists(std::filesystem::path(TOVENRA_ASSET_DIR) / "atlases" / "portraits.json"))
      GTEST_SKIP() << "atlases/portraits.json of the build's asset tree is missing: build the portrait atlas first";
  }
};

TEST_F(CardPreviewTest, ShowsTheCardAndDistortionTheCommandLineAsksFor) {
  LaunchOptions options;
  options.Set("card", "10");
  options.Set("gender", "boy");
  options.Set("distortion", "0");
  // Set before Boot, so the options are already there when the scene loads and runs its first
  // frames.
  runtime->SetLaunchOptions(options);
  runtime->Boot("CardPreview");
  RunFrames(2);

  // Finding a BoyManager at all already shows that the gender option took effect.
  BoyManager* boy = runtime->FindObjectOfType<BoyManager>();
  ASSERT_NE(boy, nullptr);
  // Boy card 10's nose is variant 1.
  const SpriteRenderer* nose = boy->GetGameObject().FindChild("Nose")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(nose->sprite.AssetName(), "portraits/boy_nose_1");

  const Twist* twist = runtime->FindObjectOfType<Twist>();
  ASSERT_NE(twist, nullptr);
  // A fresh Twist has val3 at 0.1 and rand at 1, so neither of these checks can pass on an effect
  // that nobody has written to.
  EXPECT_FLOAT_EQ(twist->val3, 0.0f);
  EXPECT_FLOAT_EQ(twist->rand, 0.15f);
}

}  // namespace
}  // namespace tov
