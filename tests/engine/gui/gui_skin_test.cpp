// A skin's images load when a GUI first draws them, so a run whose panels draw nothing (the
// browser, which leaves the panels' images out of its bundle) loads the skin without them.
#include "engine/gui/detail/gui_skin.h"

#include "engine/render/texture.h"
#include "tests/support/render_fixture.h"

namespace tov::testing {
namespace {

class GuiSkinTest : public RuntimeTest {
 protected:
  GuiSkinTest() {
    WriteAsset("gui/Panels.json", R"({"styles": {"box": {"background": [0, 0, 0, 1]},
      "wheel": {"image": "textures/gui/wheel.png"}}})");
  }
};

TEST_F(GuiSkinTest, AnImageLoadsWhenFirstAskedFor) {
  WritePng(assets / "textures" / "gui" / "wheel.png", 3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 200));
  const GuiSkinRef skin = GuiSkinRef::FromAssetName(Runtime::Current().GetAssets(), "gui/Panels");
  const Texture* wheel = skin.Get()->Image(Runtime::Current().GetAssets(), *skin.Get()->Find("wheel"));
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->Width(), 3);
  EXPECT_EQ(skin.Get()->Image(Runtime::Current().GetAssets(), *skin.Get()->Find("box")), nullptr)
      << "a style without an image";
  EXPECT_TRUE(Log::Lines().empty()) << ::testing::PrintToString(Log::Lines());
}

TEST_F(GuiSkinTest, AMissingImageDoesNotStopTheSkinAndIsLoggedOnceWhenDrawn) {
  const GuiSkinRef skin = GuiSkinRef::FromAssetName(Runtime::Current().GetAssets(), "gui/Panels");
  EXPECT_TRUE(Log::Lines().empty()) << "nothing asked for the image yet";
  const GuiStyle& wheel = *skin.Get()->Find("wheel");
  EXPECT_EQ(skin.Get()->Image(Runtime::Current().GetAssets(), wheel), nullptr);
  EXPECT_EQ(skin.Get()->Image(Runtime::Current().GetAssets(), wheel), nullptr);
  ASSERT_EQ(Log::Lines().size(), 1u) << ::testing::PrintToString(Log::Lines());
  for (const char* part : {"gui/Panels.json", "\"wheel\"", "wheel.png"})
    EXPECT_NE(Log::Lines()[0].find(part), std::string::npos) << Log::Lines()[0];
}

}  // namespace
}  // namespace tov::testing
